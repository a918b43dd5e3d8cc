/*
 * Reaches UI objects by name from a root object and keeps a node for each name asked for, so a
 * repeated path costs only map lookups. A node refers to its object weakly, and the views and
 * pass-throughs ask owner() each time, which yields null once the object is gone. Nodes own their
 * children, so a pointer into the tree lasts only until a node above it changes owner or is
 * destroyed.
 */
#include "framework/s_name_tree.h"

#include <charconv>

#include "engine/log.h"
#include "ui/gbutton.h"
#include "ui/ggraph.h"
#include "ui/gimage.h"
#include "ui/glist.h"
#include "ui/gloader.h"
#include "ui/gmisc.h"
#include "ui/gtext_input.h"

namespace Master {

SNameTree::SNameTree(ui::GObject* owner) {
  SetOwner(owner);
}

// The strong reference ends on return, so the raw pointer keeps nothing alive: ask again rather
// than store it.
ui::GObject* SNameTree::owner() const {
  auto o = _owner.lock();
  return o ? o.get() : nullptr;
}

void SNameTree::SetOwner(ui::GObject* o) {
  // Compares through the weak reference, not a stored address, so a new object at a dead owner's
  // address still counts as different. Setting the current live owner again keeps the cache.
  if (o == owner() && (o || _owner.expired())) return;
  _owner = o ? o->weak_from_this() : std::weak_ptr<ui::GObject>();
  _children.reset();
}

SNameTree* SNameTree::operator[](const std::string& name) {
  if (_children)
    if (auto it = _children->find(name); it != _children->end()) return it->second.get();
  ui::GObject* o = owner();
  auto* com = dynamic_cast<ui::GComponent*>(o);
  if (!com) {
    engine::Debug::LogError("GTreeNode: not a component:" + (o ? o->name : std::string("null")));
    return nullptr;
  }
  ui::GObject* child = com->GetChild(name);
  if (!child)
    if (auto* list = dynamic_cast<ui::GList*>(com)) {
      int32_t index = 0;
      const auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
      // The whole name must be a number: "12" gives 12, while "3a" stops at the letter and is
      // refused. A child really named "12" was found above and wins.
      if (ec == std::errc() && p == name.data() + name.size()) child = list->GetChildAt(index);
    }
  if (!_children) _children = std::make_unique<std::map<std::string, std::unique_ptr<SNameTree>>>();
  // A name that was not found is kept as well, as a node without owner; its views give null and
  // later lookups do not search again.
  auto node = std::make_unique<SNameTree>(child);
  SNameTree* raw = node.get();
  (*_children)[name] = std::move(node);
  return raw;
}

// Casts the current owner on each call: null when it is gone or of another type, as in the views
// below.
ui::GImage* SNameTree::asImage() const {
  return dynamic_cast<ui::GImage*>(owner());
}
ui::GComponent* SNameTree::asCom() const {
  return dynamic_cast<ui::GComponent*>(owner());
}
ui::GButton* SNameTree::asButton() const {
  return dynamic_cast<ui::GButton*>(owner());
}
ui::GLabel* SNameTree::asLabel() const {
  return dynamic_cast<ui::GLabel*>(owner());
}
ui::GProgressBar* SNameTree::asProgress() const {
  return dynamic_cast<ui::GProgressBar*>(owner());
}
ui::GSlider* SNameTree::asSlider() const {
  return dynamic_cast<ui::GSlider*>(owner());
}
ui::GComboBox* SNameTree::asComboBox() const {
  return dynamic_cast<ui::GComboBox*>(owner());
}
ui::GTextField* SNameTree::asTextField() const {
  return dynamic_cast<ui::GTextField*>(owner());
}
ui::GRichTextField* SNameTree::asRichTextField() const {
  return dynamic_cast<ui::GRichTextField*>(owner());
}
ui::GTextInput* SNameTree::asTextInput() const {
  return dynamic_cast<ui::GTextInput*>(owner());
}
ui::GLoader* SNameTree::asLoader() const {
  return dynamic_cast<ui::GLoader*>(owner());
}
ui::GList* SNameTree::asList() const {
  return dynamic_cast<ui::GList*>(owner());
}
ui::GGraph* SNameTree::asGraph() const {
  return dynamic_cast<ui::GGraph*>(owner());
}
ui::GGroup* SNameTree::asGroup() const {
  return dynamic_cast<ui::GGroup*>(owner());
}
ui::GMovieClip* SNameTree::asMovieClip() const {
  return dynamic_cast<ui::GMovieClip*>(owner());
}
ui::GTree* SNameTree::asTree() const {
  return dynamic_cast<ui::GTree*>(owner());
}

std::string SNameTree::text() const {
  return owner() ? owner()->text() : std::string();
}
void SNameTree::SetText(const std::string& v) {
  if (ui::GObject* o = owner()) o->SetText(v);
}
bool SNameTree::visible() const {
  return owner() && owner()->visible();
}
void SNameTree::SetVisible(bool v) {
  if (ui::GObject* o = owner()) o->SetVisible(v);
}
bool SNameTree::touchable() const {
  return owner() && owner()->touchable();
}
void SNameTree::SetTouchable(bool v) {
  if (ui::GObject* o = owner()) o->SetTouchable(v);
}
bool SNameTree::grayed() const {
  return owner() && owner()->grayed();
}
void SNameTree::SetGrayed(bool v) {
  if (ui::GObject* o = owner()) o->SetGrayed(v);
}
std::string SNameTree::icon() const {
  return owner() ? owner()->icon() : std::string();
}
void SNameTree::SetIcon(const std::string& v) {
  if (ui::GObject* o = owner()) o->SetIcon(v);
}

void SNameTree::RunTween(const std::any& action) {
  if (ui::GObject* o = owner(); o && runTween) runTween(o, action);
}
void SNameTree::RunTweenX(const std::any& action) {
  if (ui::GObject* o = owner(); o && runTweenX) runTweenX(o, action);
}
void SNameTree::StopAllTween() {
  if (ui::GObject* o = owner(); o && stopAllTween) stopAllTween(o);
}

}  // namespace Master
