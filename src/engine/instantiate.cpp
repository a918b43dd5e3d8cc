/*
 * Builds detached object trees from JSON and hands template trees to the current world. BuildNode
 * walks one file recursively: it creates an object, or starts from a nested template, then applies
 * the node's keys, its components and its children. References that field setters defer wait in a
 * TreeResolver until the file's whole tree exists, so they can point at objects built later.
 * BuildNode and BuildTemplateImpl call each other for nested templates and share a stack of names
 * that stops cycles. Errors travel up as ContentError, which Instantiate logs before returning
 * null.
 */
#include "engine/instantiate.h"

#include <algorithm>
#include <map>

#include "engine/content.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

// Collects references while a file's trees are built and resolves them against those trees.
class TreeResolver final : public RefResolver {
 public:
  TreeResolver(std::string file, bool sceneMode) : file_(std::move(file)), sceneMode_(sceneMode) {}

  // The pointer is not owned. Roots must be added before ResolveAll runs and stay alive until it
  // ends; moving their unique_ptr around does not disturb them.
  void AddRoot(GameObject* root) { roots_.push_back(root); }

  // Throws FieldError without a location, since only the caller knows the field; ResolveAll and
  // ApplyFields turn it into a ContentError with file and field.
  GameObject* ResolveObject(const json& ref) override {
    if (!ref.is_string()) throw FieldError("expected an object path, got " + JsonKindName(ref));
    const std::string path = ref.get<std::string>();
    // In a template the path starts below the root, so the root's own name is not part of it.
    if (!sceneMode_) {
      if (roots_.empty()) throw FieldError("no tree to resolve \"" + path + "\" in");
      if (path.empty() || path == ".") return roots_.front();
      if (GameObject* o = roots_.front()->Find(path)) return o;
    } else {
      // In a scene the first part names a root: "A/B/C" looks for roots named "A" and asks them
      // for "B/C". When several roots share a name, the search goes on to the next if the rest is
      // not found in one.
      const size_t slash = path.find('/');
      const std::string first = path.substr(0, slash);
      for (GameObject* r : roots_)
        if (r->name == first) {
          if (slash == std::string::npos) return r;
          if (GameObject* o = r->Find(path.substr(slash + 1))) return o;
        }
    }
    throw FieldError("no object at path \"" + path + "\"");
  }

  // The field's name is only put together for a reference, whose error would need it: most
  // fields of a built tree hold none.
  void Defer(std::function<void()> job) override {
    // The name is copied into a string here because the two pointers refer to data of the
    // ApplyFields call, which has ended by the time the job runs.
    deferred_.push_back({fieldAt_ ? *fieldAt_ + *fieldKey_ : std::string(), std::move(job)});
  }

  // The field being set (its prefix and key), while it is set.
  void SetField(const std::string* at, const std::string* key) {
    // Neither pointer is owned; ApplyFields sets them back to null before at and key go out of
    // scope.
    fieldAt_ = at;
    fieldKey_ = key;
  }

  // Runs the jobs in the order they were deferred. The first that fails ends the build, reported
  // under the field noted when it was queued, not the one being set last.
  void ResolveAll() {
    for (auto& [field, job] : deferred_) {
      try {
        job();
      } catch (const FieldError& e) {
        throw ContentError(file_, field, e.what());
      }
    }
    deferred_.clear();
  }

 private:
  std::string file_;
  bool sceneMode_;
  std::vector<GameObject*> roots_;
  std::vector<std::pair<std::string, std::function<void()>>> deferred_;
  const std::string* fieldAt_ = nullptr;
  const std::string* fieldKey_ = nullptr;
};

struct BuildContext {
  std::string file;
  std::vector<std::string> templateStack;  // catches a template that contains itself
};

std::unique_ptr<GameObject> BuildTemplateImpl(std::string_view name, std::vector<std::string>& stack);

float NumberAt(const json& j, const std::string& file, const std::string& field) {
  if (!j.is_number()) throw ContentError(file, field, "expected a number, got " + JsonKindName(j));
  return j.get<float>();
}

// A member of a node, or nullptr: one search of the node's keys instead of a test and a read.
const json* NodeMember(const json& node, std::string_view key) {
  // The result points into node, so it is valid only while that JSON is.
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

// Keys that are absent leave the object as it is, which is what lets a node with a "template"
// override just some of the template's values. The at prefix is either empty or ends in a dot, so
// a key can be appended directly. An unknown key throws before anything has been applied.
void ApplyNodeKeys(GameObject& o, const json& node, const std::string& file, const std::string& at) {
  // Every key is read from this one pass over the node's keys.
  const json *name = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr, *position = nullptr,
             *scale = nullptr, *rotation = nullptr;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    const json* value = &it.value();
    if (key == "name") name = value;
    else if (key == "tag") tag = value;
    else if (key == "layer") layer = value;
    else if (key == "active") active = value;
    else if (key == "position") position = value;
    else if (key == "scale") scale = value;
    else if (key == "rotation") rotation = value;
    else if (key != "components" && key != "children" && key != "template" && key != "fields")
      throw ContentError(file, at + key, "unknown key \"" + key + "\"");
  }
  // Decode asks for a resolver, but names, tags and vectors hold no references for it to resolve.
  IdResolver none;
  try {
    if (name) FieldCodec<std::string>::Decode(*name, o.name, none);
    if (tag) FieldCodec<std::string>::Decode(*tag, o.tag, none);
  } catch (const FieldError& e) {
    throw ContentError(file, at + (tag ? "tag" : "name"), e.what());
  }
  if (layer) {
    const json& l = *layer;
    if (l.is_string()) {
      // A negative number means that no layer has this name.
      const int32_t number = LayerMask::NameToLayer(l.get_ref<const std::string&>());
      if (number < 0) throw ContentError(file, at + "layer", "unknown layer \"" + l.get<std::string>() + "\"");
      o.layer = number;
    } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < LayerMask::kLayerCount) {
      o.layer = l.get<int32_t>();
    } else {
      throw ContentError(file, at + "layer", "expected a layer name or 0..31");
    }
  }
  if (active) {
    if (!active->is_boolean()) throw ContentError(file, at + "active", "expected a boolean");
    o.SetActive(active->get<bool>());
  }
  try {
    if (position) FieldCodec<Vec3>::Decode(*position, o.localPosition, none);
  } catch (const FieldError& e) {
    throw ContentError(file, at + "position", e.what());
  }
  try {
    if (scale) FieldCodec<Vec2>::Decode(*scale, o.localScale, none);
  } catch (const FieldError& e) {
    throw ContentError(file, at + "scale", e.what());
  }
  if (rotation) o.localRotation = NumberAt(*rotation, file, at + "rotation");
}

// Looks each key up in the component's type information and sets it through the field's setter.
// With skipTypeAndEnabled, for entries of "components", the keys "type" and "enabled" are left out
// because BuildNode has already used them; for a template's "fields" overrides they are treated
// like other keys.
void ApplyFields(Component& c, const json& fields, const std::string& file, const std::string& at,
                 TreeResolver& refs, bool skipTypeAndEnabled) {
  const TypeInfo& info = c.GetTypeInfo();
  for (auto& [key, value] : fields.items()) {
    if (skipTypeAndEnabled && (key == "type" || key == "enabled")) continue;
    const FieldInfo* f = info.FindField(key);
    if (!f) throw ContentError(file, at + key, std::string(info.name()) + " has no field \"" + key + "\"");
    if (!f->set) throw ContentError(file, at + key, "field \"" + key + "\" is read-only");
    // Set before the setter runs, because a setter that calls Defer needs the field's name at that
    // moment.
    refs.SetField(&at, &key);
    try {
      f->set(info.Self(c), value, refs);
    } catch (const FieldError& e) {
      // Cleared on the error path as well, so the resolver is not left pointing at the loop's key.
      refs.SetField(nullptr, nullptr);
      throw ContentError(file, at + key, e.what());
    }
    refs.SetField(nullptr, nullptr);
  }
}

// at is the node's JSON path, used only for error messages, and empty for a template's root.
// isRoot marks the nodes from which reference paths start; children are built with false.
std::unique_ptr<GameObject> BuildNode(const json& node, const std::string& file, const std::string& at,
                                      TreeResolver& refs, std::vector<std::string>& stack, bool isRoot) {
  if (!node.is_object()) throw ContentError(file, at, "expected an object node, got " + JsonKindName(node));
  // For at "children[1]" the prefix is "children[1].", giving fields such as "children[1].scale".
  const std::string prefix = at.empty() ? "" : at + ".";
  std::unique_ptr<GameObject> o;
  const json* templateName = NodeMember(node, "template");
  const json* fields = NodeMember(node, "fields");
  if (templateName) {
    if (!templateName->is_string()) throw ContentError(file, prefix + "template", "expected a template name");
    // The nested tree comes back with its own references already resolved against its own root, so
    // placing it in this file does not change what they mean.
    o = BuildTemplateImpl(templateName->get_ref<const std::string&>(), stack);
    if (fields) {
      const json& byType = *fields;
      if (!byType.is_object()) throw ContentError(file, prefix + "fields", "expected an object of component types");
      for (auto& [type, values] : byType.items()) {
        Component* c = o->GetComponent(type);
        if (!c) throw ContentError(file, prefix + "fields." + type, "the template has no component " + type);
        if (!values.is_object()) throw ContentError(file, prefix + "fields." + type, "expected an object");
        // Overrides go through this file's resolver: a path written here starts at this file's
        // root, not at the nested template's.
        ApplyFields(*c, values, file, prefix + "fields." + type + ".", refs, false);
      }
    }
  } else {
    o = std::make_unique<GameObject>("GameObject");
    if (fields) throw ContentError(file, prefix + "fields", "\"fields\" needs a \"template\"");
  }
  // Stored before the children are built, which is enough because paths are followed only in
  // ResolveAll.
  if (isRoot) refs.AddRoot(o.get());
  ApplyNodeKeys(*o, node, file, prefix);

  if (const json* components = NodeMember(node, "components")) {
    const json& comps = *components;
    if (!comps.is_array()) throw ContentError(file, prefix + "components", "expected an array");
    for (size_t i = 0; i < comps.size(); ++i) {
      // Errors name the component by index and, once known, by type: a bad key "k" on a first
      // component of type T reads "components[0](T).k".
      const std::string cat = prefix + "components[" + std::to_string(i) + "]";
      const json& cj = comps[i];
      // The type test comes first, since only an object can be searched for members; anything else
      // ends in the error below.
      const json* typeName = cj.is_object() ? NodeMember(cj, "type") : nullptr;
      if (!typeName || !typeName->is_string()) throw ContentError(file, cat, "a component needs a \"type\" name");
      const std::string& type = typeName->get_ref<const std::string&>();
      const TypeInfo* info = TypeRegistry::Find(type);
      if (!info || !info->IsComponent()) throw ContentError(file, cat + ".type", "unknown component type \"" + type + "\"");
      auto c = info->Create();
      // Kept because c gives up ownership when it is added, while the fields are still to be set.
      Component* raw = c.get();
      if (const json* enabled = NodeMember(cj, "enabled")) {
        if (!enabled->is_boolean()) throw ContentError(file, cat + ".enabled", "expected a boolean");
        raw->SetEnabled(enabled->get<bool>());
      }
      o->AddComponent(std::move(c));
      ApplyFields(*raw, cj, file, cat + "(" + type + ").", refs, true);
    }
  }
  if (const json* children = NodeMember(node, "children")) {
    const json& kids = *children;
    if (!kids.is_array()) throw ContentError(file, prefix + "children", "expected an array");
    for (size_t i = 0; i < kids.size(); ++i) {
      auto child = BuildNode(kids[i], file, prefix + "children[" + std::to_string(i) + "]", refs, stack, false);
      // Detached trees have no world, so this is plain ownership, not a re-parent.
      o->AdoptDetachedChild(std::move(child));
    }
  }
  return o;
}

// The name errors give a template's file. Finding it on disk takes system calls and a
// template is built many times a battle, so it is remembered while the content cache holds
// (a new root or a dropped cache changes Content::CacheStamp).
const std::string& TemplateDisplayPath(std::string_view name) {
  struct Known {
    uint64_t stamp = 0;
    std::string path;
  };
  // std::less<> allows a lookup by string_view without building a string. Map entries do not move
  // when others are added, so the returned reference stays valid, though its text is replaced when
  // the stamp changes.
  static std::map<std::string, Known, std::less<>> known;
  const uint64_t stamp = Content::CacheStamp();
  auto it = known.find(name);
  if (it == known.end()) it = known.emplace(std::string(name), Known{}).first;
  if (it->second.stamp != stamp) it->second = Known{stamp, Content::DisplayPath("templates", name)};
  return it->second.path;
}

std::unique_ptr<GameObject> BuildTemplateImpl(std::string_view name, std::vector<std::string>& stack) {
  // Loaded first: a missing file throws naming itself; one that is on the stack loaded before.
  const json& root = Content::Load("templates", name);
  const std::string file = TemplateDisplayPath(name);
  // Only templates still being built are on the stack: A holding B holding A is caught with A and
  // B on it, while using the same template twice side by side is fine, as the first has been
  // popped.
  if (std::find(stack.begin(), stack.end(), name) != stack.end())
    throw ContentError(file, "", "template \"" + std::string(name) + "\" contains itself");
  stack.emplace_back(name);
  // Each template gets its own resolver, so its paths cannot reach into the file that contains it.
  TreeResolver refs(file, false);
  auto tree = BuildNode(root, file, "", refs, stack, true);
  refs.ResolveAll();
  // Skipped when an error is thrown, which does no harm: the stack is a local of BuildTemplate or
  // BuildScene and goes away with the exception.
  stack.pop_back();
  return tree;
}

}  // namespace

std::unique_ptr<GameObject> BuildTemplate(std::string_view templateName) {
  std::vector<std::string> stack;
  return BuildTemplateImpl(templateName, stack);
}

std::vector<std::unique_ptr<GameObject>> BuildScene(std::string_view sceneName) {
  const std::string file = Content::DisplayPath("scenes", sceneName);
  const json& root = Content::Load("scenes", sceneName);
  // The order matters: contains must succeed before operator[] is used, because on const JSON a
  // missing key is not allowed there.
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
    throw ContentError(file, "objects", "a scene needs an \"objects\" array");
  for (auto& [key, v] : root.items())
    if (key != "objects" && key != "name") throw ContentError(file, key, "unknown key \"" + key + "\"");
  TreeResolver refs(file, true);
  // One stack serves all the scene's objects; it is empty again after each, so they do not count
  // as containing one another.
  std::vector<std::string> stack;
  std::vector<std::unique_ptr<GameObject>> roots;
  const json& objects = root["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    roots.push_back(BuildNode(objects[i], file, "objects[" + std::to_string(i) + "]", refs, stack, true));
  // Runs after the last root is built, so an object can refer to a root that comes later in the
  // array.
  refs.ResolveAll();
  return roots;
}

// Problems with the content are logged and give null. Only ContentError is caught; other
// exceptions pass to the caller.
GameObject* Instantiate(const TemplateRef& ref, GameObject* parent) {
  World* world = World::Current();
  if (!world) {
    Debug::LogError("Instantiate without a world: " + ref.name);
    return nullptr;
  }
  if (ref.empty()) {
    Debug::LogError("Instantiate of an empty template reference");
    return nullptr;
  }
  try {
    return world->Adopt(BuildTemplate(ref.name), parent);
  } catch (const ContentError& e) {
    Debug::LogError(e.what());
    return nullptr;
  }
}

GameObject* Instantiate(const TemplateRef& ref, Vec3 position, GameObject* parent) {
  World* world = World::Current();
  // The other overload makes the same two tests, so this call just logs the matching error and
  // returns null.
  if (!world || ref.empty()) return Instantiate(ref, parent);
  try {
    auto tree = BuildTemplate(ref.name);
    // Replaces the position from the template's file, and does so before Adopt, so the tree enters
    // the world already in place. It is local to parent when there is one.
    tree->localPosition = position;
    return world->Adopt(std::move(tree), parent);
  } catch (const ContentError& e) {
    Debug::LogError(e.what());
    return nullptr;
  }
}

}  // namespace engine
