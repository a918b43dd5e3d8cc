/*
 * Indexes a component's children as they are when Init runs and walks name paths from there; the
 * pointers are borrowed, and later changes to the children are not seen.
 */
#include "account/dialogs/login_object_map.h"

namespace UserLogin {

void LoginObjectMap::Init(ui::GComponent* com) {
  objs.clear();
  if (!com) return;
  for (int32_t i = 0; i < com->numChildren(); ++i) {
    ui::GObject* child = com->GetChildAt(i);
    if (child && !child->name.empty()) objs[child->name] = child;
  }
}

// For {"a", "b"}, "a" comes from the index and "b" from a live GetChild on it. An empty list gives
// nullptr.
ui::GObject* LoginObjectMap::Get(std::initializer_list<std::string> names) const {
  ui::GObject* current = nullptr;
  bool first = true;
  for (const std::string& n : names) {
    if (first) {
      auto it = objs.find(n);
      if (it == objs.end()) return nullptr;
      current = it->second;
      first = false;
      continue;
    }
    ui::GComponent* com = current ? current->asCom() : nullptr;
    current = com ? com->GetChild(n) : nullptr;
    if (!current) return nullptr;
  }
  return current;
}

}  // namespace UserLogin
