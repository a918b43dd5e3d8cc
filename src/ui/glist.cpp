/*
 * Lays out rows of items in a scroll pane and reuses item objects through a pool keyed by URL. A
 * plain list has one child per item and is laid out again only when dirty_ is set. A virtual list
 * has children just for the rows in view: UpdateVirtual derives them from the scroll position, and
 * childItems_ records which entry each child shows. Changes mark the state stale through dirty_ or
 * firstIndex_, and UpdateLayout, also run on each Tick, brings the children up to date.
 */
#include "ui/glist.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "ui/gbutton.h"
#include "ui/scroll_pane.h"
#include "ui/ui_package.h"
#include "ui/ui_reader.h"

namespace ui {

GList::GList() {
  EnableScrollPane(true, false);
  opaque = true;
}

// An empty url means defaultItem. A pooled object comes back as it was left, with its old text and
// state, so the itemRenderer should set everything that differs between entries. The result is
// nullptr when no object can be made.
GObjectPtr GList::GetFromPool(const std::string& url) {
  const std::string u = url.empty() ? defaultItem : url;
  for (auto it = pool_.begin(); it != pool_.end(); ++it)
    if (it->first == u) {
      GObjectPtr o = it->second;
      pool_.erase(it);
      return o;
    }
  GObjectPtr o = UIPackage::CreateObjectFromURL(u);
  if (!o) engine::Debug::LogError("GList " + name + ": cannot make the item \"" + u + "\"");
  return o;
}

void GList::ReturnToPool(GObjectPtr obj) {
  if (!obj || obj->isDisposed()) return;
  // An object without a URL of its own is filed under defaultItem, the key an empty request looks
  // up.
  pool_.emplace_back(obj->resourceURL().empty() ? defaultItem : obj->resourceURL(), std::move(obj));
}

GObject* GList::AddItemFromPool(const std::string& url) {
  GObjectPtr o = GetFromPool(url);
  if (!o) return nullptr;
  dirty_ = true;
  return AddChild(o);
}

void GList::RemoveChildToPool(GObject* child) {
  GObjectPtr o = RemoveChild(child);
  ReturnToPool(o);
  dirty_ = true;
}

void GList::RemoveChildrenToPool() {
  while (numChildren() > 0) ReturnToPool(RemoveChildAt(numChildren() - 1));
  // childItems_ runs parallel to the children and has to be emptied with them.
  childItems_.clear();
  dirty_ = true;
}

// Set defaultItem first: the row size is measured here from one template object, which then goes
// to the pool and serves as a row later. If none can be made, itemSize_ keeps its former value.
void GList::SetVirtual() {
  if (virtual_) return;
  virtual_ = true;
  RemoveChildrenToPool();
  // Every entry is the template's size.
  if (GObjectPtr probe = GetFromPool()) {
    itemSize_ = probe->size();
    ReturnToPool(probe);
  }
}

int32_t GList::numItems() const {
  return virtual_ ? numItems_ : numChildren();
}

void GList::SetNumItems(int32_t n) {
  n = std::max(0, n);
  if (virtual_) {
    numItems_ = n;
    // A selection beyond the new count is dropped, so no later entry appears selected by accident.
    if (selected_ >= n) selected_ = -1;
    firstIndex_ = -1;  // re-render everything in view
    UpdateLayout();
    return;
  }
  while (numChildren() > n) RemoveChildToPool(GetChildAt(numChildren() - 1));
  // Stops when the template cannot be made; otherwise the loop would never end.
  while (numChildren() < n)
    if (!AddItemFromPool()) break;
  // Rendering comes before the layout, so sizes changed by the renderer are taken into account.
  if (itemRenderer)
    for (int32_t i = 0; i < numChildren(); ++i) itemRenderer(i, GetChildAt(i));
  dirty_ = true;
  UpdateLayout();
}

int32_t GList::PerLine() const {
  if (layout != ListLayoutType::FlowHorizontal) return 1;
  if (columnCount > 0) return columnCount;
  // The last column needs no gap after it, hence the gap added to the width: width 320, items of
  // 100 and gap 10 give 330 / 110 = 3. At least 1 is returned because callers divide by the
  // result.
  return std::max(1, static_cast<int32_t>((width() + columnGap) / (itemSize_.x + columnGap)));
}

engine::Vec2 GList::ItemPosition(int32_t index) const {
  switch (layout) {
    case ListLayoutType::SingleColumn:
      return {0, static_cast<float>(index) * (itemSize_.y + lineGap)};
    case ListLayoutType::SingleRow:
      return {static_cast<float>(index) * (itemSize_.x + columnGap), 0};
    case ListLayoutType::FlowHorizontal: {
      const int32_t per = PerLine();
      return {static_cast<float>(index % per) * (itemSize_.x + columnGap),
              static_cast<float>(index / per) * (itemSize_.y + lineGap)};
    }
  }
  return {};
}

void GList::LayoutItems() {
  float x = 0, y = 0, lineH = 0, maxW = 0;
  const int32_t per = PerLine();
  for (int32_t i = 0; i < numChildren(); ++i) {
    GObject* c = GetChildAt(i);
    // A hidden child is not positioned and adds nothing to the content size.
    if (!c->visible()) continue;
    if (layout == ListLayoutType::SingleColumn) {
      c->SetXY(0, y);
      y += c->height() + lineGap;
      maxW = std::max(maxW, c->width());
    } else if (layout == ListLayoutType::SingleRow) {
      c->SetXY(x, 0);
      x += c->width() + columnGap;
      lineH = std::max(lineH, c->height());
    } else {
      if (i > 0 && i % per == 0) {
        x = 0;
        // A line is as tall as its tallest item, so the next one starts below that.
        y += lineH + lineGap;
        lineH = 0;
      }
      c->SetXY(x, y);
      x += c->width() + columnGap;
      lineH = std::max(lineH, c->height());
      maxW = std::max(maxW, x);
    }
  }
  engine::Vec2 content;
  // The running offset ends with one gap too many. Three items of height 50 with gap 10 reach 180,
  // and the content is 170; an empty list is held at 0.
  if (layout == ListLayoutType::SingleColumn)
    content = {maxW, std::max(0.0f, y - lineGap)};
  else if (layout == ListLayoutType::SingleRow)
    content = {std::max(0.0f, x - columnGap), lineH};
  else
    content = {maxW, y + lineH};
  scrollPane()->SetContentSize(content);
}

// Finds the entries in view and fits the children to them. With one item per line, step 60, view
// 300 and position 130, the first line is 2 and 5 + 1 lines are kept, so the children show entries
// 2 to 7. The extra line covers the view when it starts in the middle of a row.
void GList::UpdateVirtual() {
  ScrollPane* sp = scrollPane();
  const int32_t per = PerLine();
  const bool vertical = layout != ListLayoutType::SingleRow;
  const float step = vertical ? itemSize_.y + lineGap : itemSize_.x + columnGap;
  // Rounds up, so a partly filled last line counts: 10 items at 3 per line make 4 lines.
  const int32_t lines = (numItems_ + per - 1) / per;
  sp->SetContentSize(vertical ? engine::Vec2{width(), lines * step - (lines > 0 ? lineGap : 0)}
                              : engine::Vec2{lines * step - (lines > 0 ? columnGap : 0), height()});
  const float pos = vertical ? sp->posY() : sp->posX();
  const float view = vertical ? height() : width();
  const int32_t firstLine = step > 0 ? static_cast<int32_t>(std::floor(pos / step)) : 0;
  const int32_t visibleLines = step > 0 ? static_cast<int32_t>(std::ceil(view / step)) + 1 : 1;
  const int32_t first = std::clamp(firstLine * per, 0, numItems_);
  const int32_t last = std::min(numItems_, (firstLine + visibleLines) * per);
  const int32_t want = last - first;
  // Keep as many children as rows in view; each one shows entry first + its order.
  while (numChildren() > want) {
    ReturnToPool(RemoveChildAt(numChildren() - 1));
    childItems_.pop_back();
  }
  while (numChildren() < want) {
    GObjectPtr o = GetFromPool();
    if (!o) break;
    AddChild(o);
    // -1 matches no entry, so the new child is rendered in the loop below even when the first
    // entry has not moved.
    childItems_.push_back(-1);
  }
  // Child i shows entry first + i, so a new first entry changes what each child shows and all are
  // rendered again. Resetting firstIndex_ to -1 forces the same, since first is never negative.
  const bool all = firstIndex_ != first;
  firstIndex_ = first;
  for (int32_t i = 0; i < numChildren(); ++i) {
    const int32_t entry = first + i;
    GObject* c = GetChildAt(i);
    c->SetXY(ItemPosition(entry).x, ItemPosition(entry).y);
    if (all || childItems_[static_cast<size_t>(i)] != entry) {
      childItems_[static_cast<size_t>(i)] = entry;
      if (itemRenderer) itemRenderer(entry, c);
      // Set after the renderer, because a reused row still carries the selection of the entry it
      // showed before.
      if (auto* b = dynamic_cast<GButton*>(c)) b->SetSelected(entry == selected_);
    }
  }
}

// The virtual branch ignores dirty_, because scrolling changes the rows in view without setting
// it.
void GList::UpdateLayout() {
  if (virtual_)
    UpdateVirtual();
  else if (dirty_)
    LayoutItems();
  dirty_ = false;
}

// Call this when the data behind the entries changed but their number did not; the rows in view
// are rendered again at once.
void GList::RefreshVirtualList() {
  firstIndex_ = -1;
  UpdateLayout();
}

int32_t GList::ChildIndexToItemIndex(int32_t childIndex) const {
  if (!virtual_) return childIndex < numChildren() ? childIndex : -1;
  if (childIndex < 0 || childIndex >= static_cast<int32_t>(childItems_.size())) return -1;
  return childItems_[static_cast<size_t>(childIndex)];
}

// In a virtual list -1 also means that the entry has no child at the moment, for instance because
// it is scrolled out of view.
int32_t GList::ItemIndexToChildIndex(int32_t itemIndex) const {
  if (!virtual_) return itemIndex < numChildren() ? itemIndex : -1;
  for (size_t i = 0; i < childItems_.size(); ++i)
    if (childItems_[i] == itemIndex) return static_cast<int32_t>(i);
  return -1;
}

void GList::ScrollToView(int32_t index) {
  if (index < 0 || index >= numItems()) return;
  const engine::Vec2 p = virtual_ ? ItemPosition(index) : GetChildAt(index)->xy();
  scrollPane()->ScrollToView({p.x, p.y, itemSize_.x, itemSize_.y});
  // Builds the rows for the pane's position now instead of at the next Tick, so callers can reach
  // the child.
  UpdateLayout();
}

// An index past the end clears the selection, as a negative one does. onClickItem is not called
// from here.
void GList::SetSelectedIndex(int32_t index) {
  if (index >= numItems()) index = -1;
  selected_ = index;
  UpdateSelectionLook();
}

void GList::UpdateSelectionLook() {
  for (int32_t i = 0; i < numChildren(); ++i)
    if (auto* b = dynamic_cast<GButton*>(GetChildAt(i)))
      b->SetSelected(ChildIndexToItemIndex(i) == selected_);
}

void GList::DispatchItemClick(GObject* item) {
  const int32_t child = GetChildIndex(item);
  if (child < 0) return;
  // Selection changes before the event, so an onClickItem listener already sees the clicked item
  // as selected.
  if (selectionMode == ListSelectionMode::Single) SetSelectedIndex(ChildIndexToItemIndex(child));
  auto keep = shared_from_this();
  onClickItem.Call(std::any(item));
}

void GList::ResizeToFit(int32_t itemCount, float minSize) {
  // Brings the positions up to date first, since a plain list's height is read from its children.
  UpdateLayout();
  const int32_t n = std::min(itemCount, numItems());
  float h = 0;
  for (int32_t i = 0; i < n; ++i)
    h = virtual_ ? ItemPosition(i).y + itemSize_.y : GetChildAt(i)->y() + GetChildAt(i)->height();
  SetHeight(std::max(minSize, h));
}

void GList::Tick(float /*dt*/) {
  UpdateLayout();
}

// Only marks the layout stale; the next UpdateLayout does the work. In a flow the number of
// columns may change with the width.
void GList::HandleSizeChanged() {
  dirty_ = true;
  firstIndex_ = -1;
}

void GList::Dispose() {
  if (isDisposed()) return;
  auto keep = shared_from_this();
  // Pooled objects are not children, so GComponent::Dispose would not reach them.
  for (auto& [u, o] : pool_) o->Dispose();
  pool_.clear();
  GComponent::Dispose();
}

void GList::Setup(const nlohmann::json& item, const std::string& where) {
  GComponent::Setup(item, where);
  Reader r(item, where);
  defaultItem = r.String("defaultItem", defaultItem);
  const std::string l = r.String("layout", "column");
  if (l == "column")
    layout = ListLayoutType::SingleColumn;
  else if (l == "row")
    layout = ListLayoutType::SingleRow;
  else if (l == "flow")
    layout = ListLayoutType::FlowHorizontal;
  else
    r.Fail("layout", "expected column, row or flow, got \"" + l + "\"");
  // The constructor's pane scrolls vertically; a row needs one that scrolls sideways.
  if (layout == ListLayoutType::SingleRow) EnableScrollPane(false, true);
  lineGap = r.Float("lineGap", lineGap);
  columnGap = r.Float("columnGap", columnGap);
  columnCount = r.Int("columnCount", columnCount);
  const std::string sel = r.String("selectionMode", "single");
  selectionMode = sel == "none" ? ListSelectionMode::None : ListSelectionMode::Single;
  // Has to follow defaultItem, which SetVirtual uses to measure the row size.
  if (r.Bool("virtual", false)) SetVirtual();
  if (item.contains("items")) {
    const auto& items = item["items"];
    if (!items.is_array()) r.Fail("items", "expected a list of item titles");
    for (const auto& t : items) {
      GObject* o = AddItemFromPool();
      // An entry that is not a string still makes an item, which keeps the title it has.
      if (o && t.is_string()) o->SetText(t.get<std::string>());
    }
  }
  // Applied after "items", so in a plain list it cuts or extends what was just added; -1 stands
  // for an absent key.
  const int32_t n = r.Int("numItems", -1);
  if (n >= 0) SetNumItems(n);
}

}  // namespace ui
