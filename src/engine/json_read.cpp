#include "engine/json_read.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// Long keys are cut in paths so an error message stays readable.
constexpr size_t kMaxKeyShown = 64;
constexpr size_t kMaxPathShown = 400;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the tag means
// nothing to the reader of an error.
std::string WithoutTag(const std::string& what) {
  if (what.rfind("[json.exception.", 0) == 0) {
    const size_t end = what.find("] ");
    if (end != std::string::npos) return what.substr(end + 2);
  }
  return what;
}

// Builds the value from SAX events, keeping the path to the value being read.
class Builder {
 public:
  explicit Builder(size_t maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const std::string&) { return Put(v); }
  bool string(std::string& v) { return Put(std::move(v)); }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(std::string& k) {
    open_.back().key = std::move(k);
    open_.back().hasKey = true;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    // 406 is a number that overflows a double; the others are syntax.
    if (e.id == 406)
      Failed("a number too large: " + WithoutTag(e.what()));
    else
      Failed("not valid JSON: " + WithoutTag(e.what()));
    return false;
  }

  json& root() { return root_; }
  const JsonReadFailure& failure() const { return failure_; }

 private:
  struct Frame {
    json* node;
    std::string key;
    bool hasKey = false;
    size_t count = 0;  // array elements added so far
  };

  json* Insert(json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = open_.back();
    if (f.node->is_object()) {
      json& slot = (*f.node)[f.key];
      slot = std::move(v);
      f.hasKey = false;
      return &slot;
    }
    f.node->push_back(std::move(v));
    ++f.count;
    return &f.node->back();
  }
  bool Put(json&& v) {
    Insert(std::move(v));
    return true;
  }
  bool Open(json&& v) {
    if (open_.size() >= maxDepth_) {
      Failed("nested deeper than " + std::to_string(maxDepth_) + " levels");
      return false;
    }
    json* node = Insert(std::move(v));
    open_.push_back({node, {}, false, 0});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  // The path of the value being read: for outer frames the child now open, for the
  // innermost the next element or the key just read.
  std::string Path() const {
    std::string path;
    for (size_t i = 0; i < open_.size(); ++i) {
      const Frame& f = open_[i];
      const bool inner = i + 1 == open_.size();
      if (f.node->is_object()) {
        if (inner && !f.hasKey) break;
        if (!path.empty()) path += '.';
        path += f.key.size() > kMaxKeyShown ? f.key.substr(0, kMaxKeyShown) + "..." : f.key;
      } else {
        path += "[" + std::to_string(inner ? f.count : f.count - 1) + "]";
      }
      if (path.size() > kMaxPathShown) return path.substr(0, kMaxPathShown) + "...";
    }
    return path;
  }
  void Failed(std::string message) {
    failure_.field = Path();
    failure_.message = std::move(message);
  }

  size_t maxDepth_;
  json root_;
  std::vector<Frame> open_;
  JsonReadFailure failure_;
};

}  // namespace

std::optional<json> ReadJson(std::string_view text, JsonReadFailure& failure, size_t maxDepth) {
  Builder builder(maxDepth);
  const bool ok = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
  if (!ok) {
    failure = builder.failure();
    if (failure.message.empty()) failure.message = "not valid JSON";
    return std::nullopt;
  }
  return std::move(builder.root());
}

}  // namespace engine
