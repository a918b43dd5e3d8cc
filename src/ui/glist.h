#pragma once
// GList: a column, row or flow of items made from an item template (defaultItem, a ui://
// address). A list scrolls through its ScrollPane.
//
// Virtual lists (SetVirtual) keep only the rows in view (plus one) as children: numItems
// says how many entries there are, itemRenderer fills an item object for an index as it
// comes into view, and scrolled-out objects are reused. A list of 1,000 entries thus costs
// what its visible rows cost. Items of a virtual list are all the template's size.
//
// Selection: single (a click selects the clicked item; the item is a button in Check or Radio
// mode then shows it) or none. onClickItem carries the clicked item in `data` (a GObject*).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/gcomponent.h"

namespace ui {

enum class ListLayoutType { SingleColumn, SingleRow, FlowHorizontal };
enum class ListSelectionMode { Single, None };

class GList : public GComponent {
 public:
  GList();

  std::string defaultItem;
  ListLayoutType layout = ListLayoutType::SingleColumn;
  ListSelectionMode selectionMode = ListSelectionMode::Single;
  float lineGap = 0;
  float columnGap = 0;
  int32_t columnCount = 0;  // flow: items per row (0: as many as fit)

  using ItemRenderer = std::function<void(int32_t index, GObject* item)>;
  ItemRenderer itemRenderer;

  // Items from the template, reusing pooled ones. nullptr when the template cannot be made.
  GObject* AddItemFromPool(const std::string& url = "");
  GObjectPtr GetFromPool(const std::string& url = "");
  void ReturnToPool(GObjectPtr obj);
  void RemoveChildToPool(GObject* child);
  void RemoveChildrenToPool();

  void SetVirtual();
  bool isVirtual() const { return virtual_; }
  int32_t numItems() const;
  // Non-virtual: makes or removes items to reach n and renders each; virtual: sets the entry
  // count and renders what is in view.
  void SetNumItems(int32_t n);
  // The entry index of a child of a virtual list (the child index otherwise); -1 when none.
  int32_t ChildIndexToItemIndex(int32_t childIndex) const;
  int32_t ItemIndexToChildIndex(int32_t itemIndex) const;
  // Re-renders the visible items (entries changed).
  void RefreshVirtualList();
  void ScrollToView(int32_t index);

  int32_t selectedIndex() const { return selected_; }
  void SetSelectedIndex(int32_t index);
  void ClearSelection() { SetSelectedIndex(-1); }
  // Lays out a non-virtual list now (otherwise done before it is drawn).
  void ResizeToFit(int32_t itemCount, float minSize = 0);

  EventListener onClickItem{this, "onClickItem"};

  // Called by the kit when a child is clicked.
  void DispatchItemClick(GObject* item);
  void Setup(const nlohmann::json& item, const std::string& where) override;
  void Tick(float dt) override;
  void Dispose() override;
  // Lays out the items (non-virtual) or brings the visible rows up to date (virtual).
  void UpdateLayout();
  engine::Vec2 itemSize() const { return itemSize_; }

 protected:
  void HandleSizeChanged() override;

 private:
  void LayoutItems();
  void UpdateVirtual();
  void UpdateSelectionLook();
  engine::Vec2 ItemPosition(int32_t index) const;
  int32_t PerLine() const;

  bool virtual_ = false;
  int32_t numItems_ = 0;
  int32_t selected_ = -1;
  engine::Vec2 itemSize_{100, 30};
  int32_t firstIndex_ = -1;
  bool dirty_ = true;
  std::vector<std::pair<std::string, GObjectPtr>> pool_;
  // Virtual: the entry each child shows, by child order.
  std::vector<int32_t> childItems_;
};

}  // namespace ui
