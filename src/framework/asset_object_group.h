#pragma once
// AssetObjectGroup: an index of the assets inside loaded asset bundles, found by partial path
// (file name, name without extension, or any folder suffix with either). Asset names are
// indexed with the top folders "assets/" and "assetsmaster/" stripped; loaded objects under
// their full names, and under their own name when it is not all lower case. Main thread only.
#include <any>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Master {

// A loaded bundle: its name and the full asset names it holds.
struct AssetBundle {
  std::string name;
  std::vector<std::string> assetNames;
};

// An object loaded from a bundle.
struct AssetObject {
  std::string name;      // the object's own name
  std::string fullName;  // its asset path in the bundle
  std::string type;      // "TextAsset", "AudioClip", ...
  std::any value;
};

// Appending lists with their count, as the index keeps them.
struct AssetNameLink {
  std::list<std::string> items;
  void Append(std::string name) { items.push_back(std::move(name)); }
  const std::string* head() const { return items.empty() ? nullptr : &items.front(); }
  size_t count() const { return items.size(); }
};
struct AssetObjectLink {
  std::list<std::shared_ptr<AssetObject>> items;
  void Append(std::shared_ptr<AssetObject> object) { items.push_back(std::move(object)); }
  size_t count() const { return items.size(); }
};

class AssetBundleItem {
 public:
  std::string name;
  std::shared_ptr<AssetBundle> bundle;
  std::vector<std::string> assetFullNameList;
  std::map<std::string, AssetNameLink, std::less<>> assetNames;
  std::map<std::string, AssetObjectLink, std::less<>> assetObjs;

  // The first loaded object of the type under the key (type "" matches any).
  std::shared_ptr<AssetObject> GetObject(std::string_view fileName, std::string_view type = {}) const;
  // The first full asset name under the key whose loaded object has the type, or nullptr.
  std::shared_ptr<AssetObject> Find(std::string_view fileName, std::string_view type = {}) const {
    return GetObject(fileName, type);
  }
  bool HasAsset(std::string_view fileName) const;
  const AssetNameLink* GetNameLink(std::string_view fileName) const;
  // The full names of the assets directly or deeper inside the folder (top folders stripped).
  std::vector<std::string> GetAllFileNameInDir(std::string_view dirName) const;
};

class AssetObjectGroup {
 public:
  void AddAssetBundleItem(std::string_view abName, std::shared_ptr<AssetBundle> bundle);
  void AppendAllValidPath(std::string_view abName, std::string_view fullName);
  void AddLoadedObject(std::string_view abName, const std::vector<std::shared_ptr<AssetObject>>& objects);
  AssetBundleItem* GetItem(std::string_view abName);
  std::shared_ptr<AssetBundle> GetAssetBundle(std::string_view abName);
  bool HasItem(std::string_view abName) const;
  bool HasAsset(std::string_view abName, std::string_view fileName) const;
  void Unload(std::string_view abName);
  void Dispose();

  // The lookup keys of an asset path, see the class comment, shortest first.
  static std::vector<std::string> GetAllFileNamePath(std::string_view fullName, bool needRemoveTopAssetDir);
  static std::string RemoveTopAssetsDirName(std::string_view fullName);

  std::map<std::string, AssetBundleItem, std::less<>> _items;
};

}  // namespace Master
