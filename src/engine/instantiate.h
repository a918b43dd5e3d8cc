#pragma once
// Building object trees from authored JSON: templates (content/templates) and scenes
// (content/scenes). A node is
//   {"name", "tag", "layer" (name or number), "active", "position" [x, y, z], "scale" [x, y],
//    "rotation", "components": [{"type": T, "enabled": bool, ...fields}], "children": [...]}
// or {"template": Name, ...the same keys as overrides, "fields": {T: {...}}} for a nested
// template. Object references inside a file are paths of child names: from the template's
// root in a template ("." is the root itself), from the scene's roots in a scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

// A detached tree built from a template; throws ContentError naming the file and field.
std::unique_ptr<GameObject> BuildTemplate(std::string_view templateName);
// Detached roots of a scene, references resolved; throws ContentError.
std::vector<std::unique_ptr<GameObject>> BuildScene(std::string_view sceneName);

// Creates a template's tree in the current world (under parent, at a local position) and
// wakes it. A broken or missing template is logged as an error and yields nullptr.
GameObject* Instantiate(const TemplateRef& ref, GameObject* parent = nullptr);
GameObject* Instantiate(const TemplateRef& ref, Vec3 position, GameObject* parent = nullptr);

}  // namespace engine
