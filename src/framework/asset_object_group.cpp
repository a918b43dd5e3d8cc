/*
 * Indexes bundle contents under path-suffix keys, so that finding one by partial path is a single
 * map search. AppendAllValidPath files asset names and AddLoadedObject files loaded objects, both
 * with the keys of GetAllFileNamePath, into two separate maps of one AssetBundleItem. HasAsset and
 * GetNameLink read the first map and GetObject the second, so a name can be known before its
 * object is loaded.
 */
#include "framework/asset_object_group.h"

#include <algorithm>
#include <cctype>

namespace Master {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool IsAllLower(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](unsigned char c) { return std::isupper(c) != 0; });
}

}  // namespace

std::string AssetObjectGroup::RemoveTopAssetsDirName(std::string_view fullName) {
  // The order of the two checks matters: "assets/assetsmaster/ui/a.png" loses both folders and
  // becomes "ui/a.png", while "assetsmaster/assets/a.png" loses only the first. The match is
  // case-sensitive.
  if (StartsWith(fullName, "assets/")) fullName.remove_prefix(7);
  if (StartsWith(fullName, "assetsmaster/")) fullName.remove_prefix(13);
  return std::string(fullName);
}

std::vector<std::string> AssetObjectGroup::GetAllFileNamePath(std::string_view fullName,
                                                              bool needRemoveTopAssetDir) {
  const std::string path = needRemoveTopAssetDir ? RemoveTopAssetsDirName(fullName) : std::string(fullName);
  std::vector<std::string> folders;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    folders.push_back(path.substr(start, slash - start));
  const std::string file = path.substr(start);
  const size_t dot = file.rfind('.');
  // A leading dot does not start an extension: ".cfg" is its own stem and gets no second key.
  const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);

  std::vector<std::string> keys{file};
  if (stem != file) keys.push_back(stem);
  std::string suffix;
  // Folders are added from the innermost outwards: "ui/icons/star.png" gives "star.png", "star",
  // "icons/star.png", "icons/star", "ui/icons/star.png" and "ui/icons/star".
  for (size_t i = folders.size(); i-- > 0;) {
    suffix = folders[i] + "/" + suffix;
    keys.push_back(suffix + file);
    if (stem != file) keys.push_back(suffix + stem);
  }
  return keys;
}

void AssetObjectGroup::AddAssetBundleItem(std::string_view abName, std::shared_ptr<AssetBundle> bundle) {
  AssetBundleItem& item = _items[std::string(abName)];
  item.name = std::string(abName);
  item.bundle = bundle;
  // A null bundle still leaves an item behind, so HasItem is true while GetAssetBundle returns
  // nullptr.
  if (!bundle) return;
  for (const std::string& full : bundle->assetNames) AppendAllValidPath(abName, full);
}

void AssetObjectGroup::AppendAllValidPath(std::string_view abName, std::string_view fullName) {
  AssetBundleItem& item = _items[std::string(abName)];
  if (item.name.empty()) item.name = std::string(abName);
  const std::string stripped = RemoveTopAssetsDirName(fullName);
  item.assetFullNameList.push_back(stripped);
  // Files in different folders can share a short key; each appends its full name, so the link
  // keeps them in the order they were added.
  for (const std::string& key : GetAllFileNamePath(stripped, false)) item.assetNames[key].Append(stripped);
}

void AssetObjectGroup::AddLoadedObject(std::string_view abName,
                                       const std::vector<std::shared_ptr<AssetObject>>& objects) {
  AssetBundleItem& item = _items[std::string(abName)];
  if (item.name.empty()) item.name = std::string(abName);
  for (const auto& object : objects) {
    if (!object) continue;
    // The full name is not stripped here, yet "assets/ui/a.png" is still found as "ui/a.png",
    // since that is one of its folder suffixes.
    for (const std::string& key : GetAllFileNamePath(object->fullName, false)) item.assetObjs[key].Append(object);
    if (!IsAllLower(object->name)) item.assetObjs[object->name].Append(object);
  }
}

// The pointer leads into the map and holds until Unload or Dispose removes the item; adding other
// bundles does not move it.
AssetBundleItem* AssetObjectGroup::GetItem(std::string_view abName) {
  const auto it = _items.find(abName);
  return it == _items.end() ? nullptr : &it->second;
}

std::shared_ptr<AssetBundle> AssetObjectGroup::GetAssetBundle(std::string_view abName) {
  AssetBundleItem* item = GetItem(abName);
  return item ? item->bundle : nullptr;
}

bool AssetObjectGroup::HasItem(std::string_view abName) const { return _items.find(abName) != _items.end(); }

bool AssetObjectGroup::HasAsset(std::string_view abName, std::string_view fileName) const {
  const auto it = _items.find(abName);
  return it != _items.end() && it->second.HasAsset(fileName);
}

// Drops only the index's own references: a bundle or object handed out earlier lives on through
// its holder's shared_ptr.
void AssetObjectGroup::Unload(std::string_view abName) {
  const auto it = _items.find(abName);
  if (it != _items.end()) _items.erase(it);
}

void AssetObjectGroup::Dispose() { _items.clear(); }

std::shared_ptr<AssetObject> AssetBundleItem::GetObject(std::string_view fileName, std::string_view type) const {
  const auto it = assetObjs.find(fileName);
  if (it == assetObjs.end()) return nullptr;
  for (const auto& object : it->second.items)
    if (type.empty() || object->type == type) return object;
  return nullptr;
}

bool AssetBundleItem::HasAsset(std::string_view fileName) const {
  return assetNames.find(fileName) != assetNames.end();
}

const AssetNameLink* AssetBundleItem::GetNameLink(std::string_view fileName) const {
  const auto it = assetNames.find(fileName);
  return it == assetNames.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetBundleItem::GetAllFileNameInDir(std::string_view dirName) const {
  std::string prefix(dirName);
  // The added slash keeps "ui" from matching "ui2/a.png", and the second test below finds the
  // folder deeper down, as in "menu/ui/a.png". An empty dirName leaves the prefix empty, which
  // matches every name.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  for (const std::string& full : assetFullNameList)
    if (StartsWith(full, prefix) || full.find("/" + prefix) != std::string::npos) out.push_back(full);
  return out;
}

}  // namespace Master
