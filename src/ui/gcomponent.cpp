/*
 * Holds the child list of a UI node together with its controllers and transitions, and carries
 * stage, disposal and controller changes down the tree. Adding or removing a child sets its parent
 * first and then reports stage changes, and a new child also hears of each controller. A
 * Controller sends its page changes to the owner's children and then to its onChanged listeners.
 * Since those calls can run code that edits the tree, several loops walk a copy of the child list.
 */
#include "ui/gcomponent.h"

#include <algorithm>

#include "ui/controller.h"
#include "ui/groot.h"
#include "ui/scroll_pane.h"
#include "ui/transition.h"
#include "ui/ui_reader.h"

namespace ui {

GComponent::GComponent() = default;
GComponent::~GComponent() = default;

GObject* GComponent::AddChild(GObjectPtr child) {
  return AddChildAt(std::move(child), numChildren());
}

GObject* GComponent::AddChildAt(GObjectPtr child, int32_t index) {
  if (!child || child.get() == this) return nullptr;
  GObject* raw = child.get();
  if (raw->parent() == this) {
    // Adding a child that is already here only moves it; no parent or stage change is reported.
    SetChildIndex(raw, index);
    return raw;
  }
  const bool wasOnStage = raw->onStage();
  if (raw->parent()) raw->parent()->RemoveChild(raw);
  // Clamped only after the child has left its old parent. With 3 children, index 9 becomes 3 and
  // the child goes last.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  raw->SetParentInternal(this);
  // Lets the child adopt the pages selected now; a Radio button, for one, sets its selection here
  // instead of waiting for the next page change.
  for (auto& c : controllers_) raw->HandleControllerChanged(*c);
  const bool nowOnStage = raw->onStage();
  if (nowOnStage != wasOnStage) raw->OnStageChanged(nowOnStage);
  return raw;
}

GObjectPtr GComponent::RemoveChild(GObject* child, bool dispose) {
  const int32_t i = GetChildIndex(child);
  if (i < 0) return nullptr;
  return RemoveChildAt(i, dispose);
}

GObjectPtr GComponent::RemoveChildAt(int32_t index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // Takes a reference before the erase, so the child outlives the list entry and can be handed to
  // the caller.
  GObjectPtr child = children_[static_cast<size_t>(index)];
  // Read while the child still has its parent, because the parent link is cut before the change is
  // reported.
  const bool wasOnStage = child->onStage();
  children_.erase(children_.begin() + index);
  child->SetParentInternal(nullptr);
  if (wasOnStage) child->OnStageChanged(false);
  if (dispose) child->Dispose();
  return child;
}

// Takes the last child each time, so nothing shifts. The loop tests the live list, so a child
// added by a callback meanwhile is removed too.
void GComponent::RemoveChildren(bool dispose) {
  while (!children_.empty()) RemoveChildAt(numChildren() - 1, dispose);
}

GObject* GComponent::GetChildAt(int32_t index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// Names need not be unique: the first match in child order wins, and nullptr means there is none.
GObject* GComponent::GetChild(std::string_view n) const {
  for (auto& c : children_)
    if (c->name == n) return c.get();
  return nullptr;
}

GObject* GComponent::GetChildById(uint32_t cid) const {
  for (auto& c : children_)
    if (c->id() == cid) return c.get();
  return nullptr;
}

// Walks one name per round. For "frame.closeButton" it finds "frame", requires it to be a
// component, cuts the path to "closeButton" and searches there. The last step may be any object,
// since the cast is made only when another name follows.
GObject* GComponent::GetChildByPath(std::string_view path) const {
  const GComponent* at = this;
  GObject* found = nullptr;
  while (true) {
    const size_t dot = path.find('.');
    const std::string_view step = path.substr(0, dot);
    found = at->GetChild(step);
    if (!found || dot == std::string_view::npos) return found;
    at = dynamic_cast<GComponent*>(found);
    if (!at) return nullptr;
    path.remove_prefix(dot + 1);
  }
}

int32_t GComponent::GetChildIndex(const GObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int32_t>(i);
  return -1;
}

// The index counts positions after the child was taken out. In A, B, C, moving A to 1 gives B, A,
// C, and any index above 2 puts it last.
void GComponent::SetChildIndex(GObject* child, int32_t index) {
  const int32_t old = GetChildIndex(child);
  if (old < 0) return;
  GObjectPtr keep = children_[static_cast<size_t>(old)];
  children_.erase(children_.begin() + old);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
}

// Turns a raw pointer into an owning one by looking it up among the children; an object that is
// not a child gives nullptr.
GObjectPtr GComponent::SharedChild(const GObject* child) const {
  for (auto& c : children_)
    if (c.get() == child) return c;
  return nullptr;
}

Controller* GComponent::AddController(std::string cname, std::vector<std::string> pageNames) {
  controllers_.push_back(
      std::make_unique<Controller>(this, std::move(cname), std::move(pageNames)));
  Controller* c = controllers_.back().get();
  // Children added before the controller hear of it now; those added later are told in AddChildAt.
  for (auto& child : children_) child->HandleControllerChanged(*c);
  return c;
}

Controller* GComponent::GetController(std::string_view cname) const {
  for (auto& c : controllers_)
    if (c->name() == cname) return c.get();
  return nullptr;
}

Controller* GComponent::GetControllerAt(int32_t index) const {
  if (index < 0 || index >= numControllers()) return nullptr;
  return controllers_[static_cast<size_t>(index)].get();
}

Transition* GComponent::AddTransition(std::unique_ptr<Transition> t) {
  transitions_.push_back(std::move(t));
  return transitions_.back().get();
}

Transition* GComponent::GetTransition(std::string_view tname) const {
  for (auto& t : transitions_)
    if (t->name() == tname) return t.get();
  return nullptr;
}

// Builds a new pane on each call, so an earlier one is destroyed and pointers to it become
// invalid.
void GComponent::EnableScrollPane(bool vertical, bool horizontal) {
  scrollPane_ = std::make_unique<ScrollPane>(this, vertical, horizontal);
  clipChildren = true;
}

// Scrolling forward moves the content back: with posY at 30 the children sit 30 higher.
engine::Vec2 GComponent::contentOffset() const {
  if (!scrollPane_) return {};
  return {-scrollPane_->posX(), -scrollPane_->posY()};
}

// Stops the transitions while the children are still in place, then disposes the component's own
// GObject part, then the children from last to first. The copied list keeps them alive and the
// loop steady if children_ changes on the way, and keep does the same for the component. A second
// call returns at once.
void GComponent::Dispose() {
  if (isDisposed()) return;
  auto keep = shared_from_this();
  for (auto& t : transitions_) t->Stop(false);
  const auto kids = children_;
  GObject::Dispose();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->Dispose();
  children_.clear();
}

bool GComponent::HitTestLocal(engine::Vec2 local) const {
  return opaque && GObject::HitTestLocal(local);
}

void GComponent::HandleControllerChanged(Controller& c) {
  GObject::HandleControllerChanged(c);
}

void GComponent::OnStageChanged(bool nowOnStage) {
  GObject::OnStageChanged(nowOnStage);
  const auto kids = children_;
  // An earlier child's callback may have moved this one elsewhere; the parent check skips it.
  for (auto& c : kids)
    if (c->parent() == this) c->OnStageChanged(nowOnStage);
}

void GComponent::Setup(const nlohmann::json& item, const std::string& where) {
  GObject::Setup(item, where);
  Reader r(item, where);
  opaque = r.Bool("opaque", opaque);
  clipChildren = r.Bool("clip", clipChildren);
}

void GComponent::Tick(float dt) {
  (void)dt;
}

// Sorts only when some child has a non-zero sortingOrder. The sort is stable, so equal values keep
// child order: orders 0, 5, 0 draw as first, third, second. The pointers are not owning and hold
// only while the children live.
std::vector<GObject*> GComponent::DrawOrder() const {
  std::vector<GObject*> out;
  out.reserve(children_.size());
  bool sorted = false;
  for (auto& c : children_) {
    out.push_back(c.get());
    if (c->sortingOrder() != 0) sorted = true;
  }
  if (sorted)
    std::stable_sort(out.begin(), out.end(),
                     [](GObject* a, GObject* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

void GComponent::HandleSizeChanged() {}

// ---- Controller ----

Controller::Controller(GComponent* owner, std::string n, std::vector<std::string> pageNames)
    : onChanged(owner, "onChanged"),
      owner_(owner),
      name_(std::move(n)),
      pages_(std::move(pageNames)) {}

// Selecting the current page again does nothing, which also ends loops where a child reacts to the
// change by selecting the same page. Both indices are updated before anyone is told, so callbacks
// can compare previousPage with selectedPage. The owner's children react first, the onChanged
// listeners after them.
void Controller::SetSelectedIndex(int32_t index) {
  if (index < 0 || index >= pageCount() || index == selected_) return;
  previous_ = selected_;
  selected_ = index;
  if (owner_) {
    const auto kids = owner_->children();
    for (auto& c : kids) c->HandleControllerChanged(*this);
  }
  onChanged.Call();
}

// Gives an empty string when the index points at no page, as with a controller without pages.
std::string Controller::selectedPage() const {
  return selected_ >= 0 && selected_ < pageCount() ? pages_[static_cast<size_t>(selected_)]
                                                   : std::string();
}

// An unknown page name is ignored and the selection stays.
void Controller::SetSelectedPage(std::string_view page) {
  const int32_t i = PageIndex(page);
  if (i >= 0) SetSelectedIndex(i);
}

std::string Controller::previousPage() const {
  return previous_ >= 0 && previous_ < pageCount() ? pages_[static_cast<size_t>(previous_)]
                                                   : std::string();
}

bool Controller::HasPage(std::string_view page) const {
  return PageIndex(page) >= 0;
}

int32_t Controller::PageIndex(std::string_view page) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] == page) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace ui
