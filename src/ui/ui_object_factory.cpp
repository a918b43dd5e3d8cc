/*
 * Builds kit objects from package data. NewObject picks the class for an item and hands components
 * to ConstructComponent, which calls BuildChild for each child; BuildChild goes back to NewObject
 * for a child with a "src", or to ConstructComponent for an inline one, so nested components are
 * built by recursion. Failures travel as exceptions up to the nearest catch, which logs them and
 * drops only that child, transition or object.
 */
#include "ui/ui_object_factory.h"

#include <map>
#include <stdexcept>

#include "engine/content.h"
#include "engine/log.h"
#include "ui/controller.h"
#include "ui/gbutton.h"
#include "ui/ggraph.h"
#include "ui/gimage.h"
#include "ui/glist.h"
#include "ui/gloader.h"
#include "ui/gmisc.h"
#include "ui/gtext_input.h"
#include "ui/transition.h"
#include "ui/ui_package.h"
#include "ui/ui_reader.h"

namespace ui {
namespace {

std::map<std::string, UIObjectFactory::Creator>& Extensions() {
  static std::map<std::string, UIObjectFactory::Creator> e;
  return e;
}

// A failure building part of an item: logged with the file and the item, then skipped.
void Report(const PackageItem& item, const std::string& what) {
  engine::Debug::LogError("UIPackage: " + item.file + ": item \"" + item.id + "\": " + what);
}

}  // namespace

void UIObjectFactory::SetPackageItemExtension(const std::string& url, Creator creator) {
  Extensions()[url] = std::move(creator);
}

void UIObjectFactory::RemovePackageItemExtension(const std::string& url) {
  Extensions().erase(url);
}

GObjectPtr UIObjectFactory::NewObject(std::string_view t) {
  // Names are matched exactly: "list", "tree" and "component" also work capitalized, but "button"
  // is unknown and gives nullptr. UIPackage::Parse uses that nullptr to reject unknown item types.
  if (t == "graph") return Make<GGraph>();
  if (t == "image") return Make<GImage>();
  if (t == "text") return Make<GTextField>();
  if (t == "richtext") return Make<GRichTextField>();
  if (t == "input") return Make<GTextInput>();
  if (t == "loader") return Make<GLoader>();
  if (t == "list" || t == "List") return Make<GList>();
  if (t == "tree" || t == "Tree") return Make<GTree>();
  if (t == "group") return Make<GGroup>();
  if (t == "movieclip") return Make<GMovieClip>();
  if (t == "component" || t == "Component") return Make<GComponent>();
  if (t == "Label") return Make<GLabel>();
  if (t == "Button") return Make<GButton>();
  if (t == "ProgressBar") return Make<GProgressBar>();
  if (t == "Slider") return Make<GSlider>();
  if (t == "ComboBox") return Make<GComboBox>();
  return nullptr;
}

GObjectPtr UIObjectFactory::NewObject(const std::shared_ptr<PackageItem>& item, Creator userClass) {
  if (!item) return nullptr;
  if (item->type == PackageItemType::Font || item->type == PackageItemType::Misc) {
    Report(*item, "is not an object");
    return nullptr;
  }
  GObjectPtr obj;
  // A class passed by the caller wins over a registered extension, and that over the authored
  // type.
  if (userClass)
    obj = userClass();
  else if (auto it = Extensions().find(item->url()); it != Extensions().end())
    obj = it->second();
  else
    obj = NewObject(item->type == PackageItemType::Image ? std::string_view("image")
                                                         : std::string_view(item->objectType));
  if (!obj) {
    Report(*item, "unknown type \"" + item->objectType + "\"");
    return nullptr;
  }
  obj->packageItem = item;
  // The engine-side name of an object made from an item is the item's name.
  obj->gameObjectName = item->id;
  // Broken children and transitions are already handled inside ConstructComponent. What arrives
  // here, such as a failure in the item's own Setup, costs the whole object.
  try {
    if (auto* com = dynamic_cast<GComponent*>(obj.get())) {
      ConstructComponent(*com, *item);
    } else {
      obj->Setup(item->data, item->file + ": " + item->id);
    }
  } catch (const std::exception& e) {
    Report(*item, e.what());
    return nullptr;
  }
  return obj;
}

GObjectPtr UIObjectFactory::BuildChild(const nlohmann::json& entry, const PackageItem& item) {
  const std::string where = item.file + ": " + item.id;
  Reader r(entry, where);
  if (!entry.is_object()) r.Fail("children", "a child must be an object");
  const std::string name = r.String("name", "");
  const std::string childWhere = where + ".children." + (name.empty() ? std::string("?") : name);
  GObjectPtr obj;
  if (entry.contains("src")) {
    std::string src = r.String("src", "");
    if (src.rfind("ui://", 0) != 0 && item.owner)
      src = UIPackage::GetItemURL(item.owner->name(), src);
    // Not reported by the lookup, because the exception below also names the child that asked for
    // the item.
    auto srcItem = UIPackage::GetItemByURL(src, false);
    if (!srcItem)
      throw engine::ContentError(item.file, item.id + ".children." + name + ".src",
                                 "no item at \"" + src + "\"");
    obj = NewObject(srcItem);
    // NewObject has logged the cause by now; this exception adds which child is lost because of
    // it.
    if (!obj)
      throw engine::ContentError(item.file, item.id + ".children." + name,
                                 "the item " + src + " could not be built");
    // The entry places the instance; the item defines it.
    obj->GObject::Setup(entry, childWhere);
    // An authored title is design-time text as well: the language layer finds it by it.
    auto authored = [&](const std::string& t) {
      obj->SetText(t);
      if (auto* l = dynamic_cast<GLabel*>(obj.get()))
        if (GTextField* tf = l->GetTextField()) tf->designText = t;
      if (auto* tf = dynamic_cast<GTextField*>(obj.get())) tf->designText = t;
    };
    if (entry.contains("title")) authored(r.String("title", ""));
    // Runs after "title", so an entry with both ends up with "text".
    if (entry.contains("text")) authored(r.String("text", ""));
    if (entry.contains("icon")) obj->SetIcon(r.String("icon", ""));
    if (auto* b = dynamic_cast<GButton*>(obj.get())) {
      if (entry.contains("mode")) {
        const std::string m = r.String("mode", "common");
        // Any other mode, misspelled ones included, becomes Common.
        b->mode = m == "check"   ? ButtonMode::Check
                  : m == "radio" ? ButtonMode::Radio
                                 : ButtonMode::Common;
      }
      // The current value is the fallback, so an entry without these keys keeps what the item
      // defined.
      b->relatedController = r.String("controller", b->relatedController);
      b->pageOption = r.String("page", b->pageOption);
      if (entry.contains("selected")) b->SetSelected(r.Bool("selected", false));
    }
    if (auto* c = dynamic_cast<GComboBox*>(obj.get()); c && entry.contains("items")) {
      c->items = r.StringList("items");
      c->values = r.StringList("values");
      // Selects the first entry, or -1 for none when the list is empty. The items have to be in
      // place before this.
      c->SetSelectedIndex(c->items.empty() ? -1 : 0);
    }
    if (auto* p = dynamic_cast<GProgressBar*>(obj.get())) {
      // The maximum goes in before the value: with max 200 and value 150, SetValue already works
      // against 200.
      if (entry.contains("max")) p->SetMax(r.Float("max", 100));
      if (entry.contains("value")) p->SetValue(r.Float("value", 0));
    }
    return obj;
  }
  const std::string type = r.String("type", "");
  obj = NewObject(type);
  if (!obj)
    throw engine::ContentError(item.file, item.id + ".children." + name + ".type",
                               "unknown child type \"" + type + "\"");
  if (auto* com = dynamic_cast<GComponent*>(obj.get()); com && entry.contains("children")) {
    // An inline component: its entry is an item of its own.
    PackageItem inner = item;
    inner.id = item.id + "." + name;
    inner.data = entry;
    ConstructComponent(*com, inner);
  } else {
    obj->Setup(entry, childWhere);
  }
  return obj;
}

void UIObjectFactory::ConstructComponent(GComponent& com, const PackageItem& item) {
  const std::string where = item.file + ": " + item.id;
  const nlohmann::json& d = item.data;
  // The order matters from here on: controllers exist before children are built, and groups and
  // relations look children up by name, so they need the complete list.
  com.Setup(d, where);
  Reader r(d, where);
  if (d.contains("controllers")) {
    for (const auto& c : d["controllers"]) {
      Reader cr(c, where + ".controllers");
      Controller* ctl = com.AddController(cr.String("name", ""), cr.StringList("pages"));
      ctl->SetSelectedIndex(cr.Int("selected", 0));
    }
  }
  std::vector<std::pair<GObject*, std::string>> grouped;
  if (d.contains("children")) {
    if (!d["children"].is_array()) r.Fail("children", "expected a list of children");
    for (const auto& entry : d["children"]) {
      // Caught per entry, so one broken child is logged and its siblings are still built.
      try {
        GObjectPtr child = BuildChild(entry, item);
        if (!child) continue;
        GObject* raw = com.AddChild(child);
        if (entry.is_object() && entry.contains("group") && entry["group"].is_string())
          grouped.emplace_back(raw, entry["group"].get<std::string>());
      } catch (const std::exception& e) {
        Report(item, e.what());
      }
    }
  }
  // Done after all children are added because a child may name a group that stands later in the
  // list. A name that is missing or is not a group leaves the child ungrouped.
  for (auto& [obj, g] : grouped)
    if (auto* grp = dynamic_cast<GGroup*>(com.GetChild(g))) obj->group = grp;
  if (d.contains("relations")) {
    for (const auto& rel : d["relations"]) {
      Reader rr(rel, where + ".relations");
      GObject* a = com.GetChildByPath(rr.String("child", ""));
      const std::string to = rr.String("target", "");
      // An empty target ties the child to the component itself.
      GObject* b = to.empty() ? static_cast<GObject*>(&com) : com.GetChildByPath(to);
      const std::string kind = rr.String("type", "size");
      if (!a || !b) {
        Report(item, "a relation names a missing child");
        continue;
      }
      // Also the result for a kind that none of the branches below knows.
      RelationType t = RelationType::Size;
      if (kind == "width")
        t = RelationType::Width;
      else if (kind == "height")
        t = RelationType::Height;
      else if (kind == "right")
        t = RelationType::Right_Right;
      else if (kind == "bottom")
        t = RelationType::Bottom_Bottom;
      else if (kind == "center")
        t = RelationType::Center_Center;
      else if (kind == "middle")
        t = RelationType::Middle_Middle;
      a->AddRelation(b, t);
    }
  }
  if (d.contains("transitions")) {
    for (const auto& tj : d["transitions"]) {
      try {
        com.AddTransition(Transition::FromJson(&com, tj, where));
      } catch (const std::exception& e) {
        Report(item, e.what());
      }
    }
  }
  // Last, so the component is told only once its children, relations and transitions are in place.
  com.ConstructDone();
}

}  // namespace ui
