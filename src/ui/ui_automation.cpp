/*
 * Turns paths into objects and objects into paths, and clicks an object by sending a touch to the
 * stage. Both directions go through loader content, downwards by the loader's component and
 * upwards by hostObject where there is no parent. The click first checks that a touch at the
 * object's centre would reach it.
 */
#include "ui/ui_automation.h"

#include "ui/gcomponent.h"
#include "ui/gloader.h"
#include "ui/groot.h"
#include "ui/ui_stage.h"

namespace ui {

GObject* FindByPath(GRoot& root, std::string_view path) {
  GObject* at = &root;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    GComponent* com = dynamic_cast<GComponent*>(at);
    // A loader is searched through the component it holds; without one the path ends here.
    if (auto* l = dynamic_cast<GLoader*>(at)) com = l->component();
    if (!com) return nullptr;
    GObject* next = com->GetChild(step);
    // Objects made from a package item without a name of their own go by the item's name.
    if (!next)
      for (auto& c : com->children())
        if (c->name.empty() && c->gameObjectName == step) next = c.get();
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves the root and gives nullptr, not the root itself.
  return at == &root ? nullptr : at;
}

namespace {
const std::string& StepName(const GObject& o) {
  return o.name.empty() ? o.gameObjectName : o.name;
}
}  // namespace

std::string PathOf(const GObject& obj) {
  std::string path = StepName(obj);
  // The root's own name is left out, so FindByPath can take the result. Siblings with equal names
  // get equal paths.
  for (const GObject* o = obj.parent() ? obj.parent() : obj.hostObject;
       o && !dynamic_cast<const GRoot*>(o);
       o = o->parent() ? static_cast<const GObject*>(o->parent()) : o->hostObject)
    path = StepName(*o) + "/" + path;
  return path;
}

std::string ClickAsPlayer(GRoot& root, GObject& obj) {
  // One hidden or untouchable ancestor is enough to refuse the click, so the whole chain is
  // checked.
  for (const GObject* o = &obj; o;
       o = o->parent() ? static_cast<const GObject*>(o->parent()) : o->hostObject) {
    if (!o->internalVisible()) return "\"" + PathOf(obj) + "\" is not visible";
    if (!o->touchable()) return "\"" + PathOf(obj) + "\" is not touchable";
  }
  if (obj.root() != &root) return "\"" + PathOf(obj) + "\" is not on the stage";
  const engine::Vec2 p = obj.LocalToRoot({obj.width() / 2, obj.height() / 2});
  GObject* hit = root.HitTest(p);
  bool inside = false;
  // The hit is often a part inside obj, such as a button's image, so any hit whose chain of
  // parents and hosts contains obj counts.
  for (GObject* o = hit; o; o = o->parent() ? static_cast<GObject*>(o->parent()) : o->hostObject)
    if (o == &obj) inside = true;
  if (!inside)
    return "\"" + PathOf(obj) + "\" is covered by \"" +
           (hit ? PathOf(*hit) : std::string("nothing")) + "\"";
  UIStage::TouchBegin(root, p);
  UIStage::TouchEnd(root, p);
  return {};
}

}  // namespace ui
