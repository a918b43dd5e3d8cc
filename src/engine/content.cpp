#include "engine/content.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/json_read.h"

namespace engine {
namespace fs = std::filesystem;

ContentError::ContentError(std::string file, std::string field, const std::string& message)
    : std::runtime_error(file + (field.empty() ? "" : ": " + field) + ": " + message),
      file_(std::move(file)),
      field_(std::move(field)) {}

namespace {
struct ContentState {
  fs::path root;
  bool scanned = false;
  // kind -> name -> file
  std::map<std::string, std::map<std::string, fs::path, std::less<>>, std::less<>> index;
  // kind -> name -> parsed file: found without building a key, and without comparing the
  // kind's folder name again at every step of the search.
  std::map<std::string, std::map<std::string, nlohmann::json, std::less<>>, std::less<>> cache;
  // kind/name -> the path errors show: finding it relative to the root resolves both paths on
  // disk, and every built template, figure and controller asks for it.
  std::map<std::string, std::string, std::less<>> displayPaths;
  uint64_t cacheStamp = 1;
  uint64_t rootStamp = 1;
};

ContentState& TheContentState() {
  static ContentState s;
  return s;
}

void Scan() {
  ContentState& s = TheContentState();
  if (s.scanned) return;
  s.scanned = true;
  s.index.clear();
  std::error_code ec;
  if (s.root.empty() || !fs::is_directory(s.root, ec)) return;
  for (auto& kindDir : fs::directory_iterator(s.root, ec)) {
    if (!kindDir.is_directory()) continue;
    auto& names = s.index[kindDir.path().filename().string()];
    for (auto it = fs::recursive_directory_iterator(kindDir.path(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      // The first file found for a name wins; keep the scan order stable by sorting below.
      const std::string stem = it->path().stem().string();
      auto found = names.find(stem);
      if (found == names.end() || it->path() < found->second) names[stem] = it->path();
    }
  }
}
}  // namespace

void Content::SetRoot(fs::path root) {
  TheContentState().root = std::move(root);
  TheContentState().scanned = false;
  TheContentState().cache.clear();
  TheContentState().displayPaths.clear();
  ++TheContentState().cacheStamp;
  ++TheContentState().rootStamp;
}

const fs::path& Content::Root() { return TheContentState().root; }

std::optional<fs::path> Content::Find(std::string_view kind, std::string_view name) {
  // "folder/name" is a path below the kind's folder; a bare name is found wherever it is.
  if (name.find('/') != std::string_view::npos) {
    if (name.find("..") != std::string_view::npos || name.front() == '/') return std::nullopt;
    std::error_code ec;
    fs::path p = TheContentState().root / std::string(kind) / (std::string(name) + ".json");
    if (fs::is_regular_file(p, ec)) return p;
    return std::nullopt;
  }
  Scan();
  auto k = TheContentState().index.find(kind);
  if (k == TheContentState().index.end()) return std::nullopt;
  auto n = k->second.find(name);
  if (n == k->second.end()) return std::nullopt;
  return n->second;
}

bool Content::Exists(std::string_view kind, std::string_view name) { return Find(kind, name).has_value(); }

std::string Content::DisplayPath(std::string_view kind, std::string_view name) {
  std::string key;
  key.reserve(kind.size() + 1 + name.size());
  key.append(kind).append("/").append(name);
  auto& known = TheContentState().displayPaths;
  if (auto it = known.find(key); it != known.end()) return it->second;
  if (auto p = Find(kind, name)) {
    std::error_code ec;
    auto rel = fs::relative(*p, TheContentState().root, ec);
    // Only a found file is remembered: a missing one may appear before the next lookup.
    return known.emplace(std::move(key), ec ? p->string() : rel.string()).first->second;
  }
  return std::string(kind) + "/" + std::string(name) + ".json";
}

const nlohmann::json& Content::Load(std::string_view kind, std::string_view name) {
  auto kindIt = TheContentState().cache.find(kind);
  if (kindIt == TheContentState().cache.end())
    kindIt = TheContentState().cache.emplace(std::string(kind), decltype(kindIt->second){}).first;
  auto& cache = kindIt->second;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto path = Find(kind, name);
  if (!path) throw ContentError(DisplayPath(kind, name), "", "no such content file");
  std::ifstream in(*path, std::ios::binary);
  if (!in) throw ContentError(DisplayPath(kind, name), "", "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  JsonReadFailure failure;
  std::optional<nlohmann::json> parsed = ReadJson(text.str(), failure);
  if (!parsed) throw ContentError(DisplayPath(kind, name), failure.field, failure.message);
  return cache.emplace(std::string(name), std::move(*parsed)).first->second;
}

std::vector<std::string> Content::Names(std::string_view kind) {
  Scan();
  std::vector<std::string> out;
  auto k = TheContentState().index.find(kind);
  if (k != TheContentState().index.end())
    for (auto& [n, p] : k->second) out.push_back(n);
  return out;
}

void Content::ClearCache() {
  TheContentState().cache.clear();
  TheContentState().displayPaths.clear();
  TheContentState().scanned = false;
  ++TheContentState().cacheStamp;
}

uint64_t Content::CacheStamp() { return TheContentState().cacheStamp; }

uint64_t Content::RootStamp() { return TheContentState().rootStamp; }

}  // namespace engine
