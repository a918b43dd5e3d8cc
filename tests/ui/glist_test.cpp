/*
 * Checks a list both as a virtual one, which has row objects only for the part in view, and as a
 * plain one with an object per item. MakeList builds either kind from 40 high rows in a 200 high
 * view, and its renderer labels each row with its item index. The tests scroll, click or resize
 * the list, then use those labels to see which item a child stands for.
 */
#include "ui/glist.h"

#include <gtest/gtest.h>

#include "ui/gbutton.h"
#include "ui/scroll_pane.h"
#include "ui_test_support.h"

namespace {

using uitest::KitTest;

class GListTest : public KitTest {
 protected:
  // Virtual mode and the renderer are both set before SetNumItems, so the rows it makes are
  // already rendered by the time the list is returned.
  std::shared_ptr<ui::GList> MakeList(int32_t n, bool virtualList) {
    ui::UIPackage::AddPackage("Kit");
    auto list = ui::Make<ui::GList>();
    list->defaultItem = "ui://Kit/Row";
    list->SetSize(200, 200);
    root->AddChild(list);
    if (virtualList) list->SetVirtual();
    list->itemRenderer = [this](int32_t i, ui::GObject* item) {
      ++renders;
      item->SetText("row " + std::to_string(i));
    };
    list->SetNumItems(n);
    return list;
  }
  int renders = 0;
};

TEST_F(GListTest, AVirtualListKeepsOnlyTheRowsInView) {
  auto list = MakeList(1000, true);
  EXPECT_EQ(list->numItems(), 1000);
  // 200 / 40 = 5 rows in view, plus one for the partly shown row.
  EXPECT_EQ(list->numChildren(), 6);
  EXPECT_EQ(list->GetChildAt(0)->text(), "row 0");
  EXPECT_FLOAT_EQ(list->scrollPane()->contentSize().y, 40000);
  const int before = renders;
  // Stops halfway down row 400, so rows 400 to 405 are touched by the view. None of them was shown
  // before, hence six new renders.
  list->scrollPane()->SetPosY(400 * 40 + 20);
  list->UpdateLayout();
  EXPECT_EQ(list->numChildren(), 6);
  EXPECT_EQ(list->GetChildAt(0)->text(), "row 400");
  EXPECT_EQ(list->ChildIndexToItemIndex(1), 401);
  EXPECT_EQ(renders - before, 6);
  list->UpdateLayout();  // nothing moved: nothing re-rendered
  EXPECT_EQ(renders - before, 6);
  list->scrollPane()->ScrollBottom();
  list->UpdateLayout();
  EXPECT_EQ(list->GetChildAt(list->numChildren() - 1)->text(), "row 999");
}

TEST_F(GListTest, ScrollingByDragMovesTheRows) {
  auto list = MakeList(1000, true);
  ui::UIStage::TouchBegin(*root, {100, 150});
  ui::UIStage::TouchMove(*root, {100, 110});
  ui::UIStage::TouchMove(*root, {100, 30});
  // The finger went up from 150 to 30, so the content moved 120, exactly three rows.
  ui::UIStage::TouchEnd(*root, {100, 30});
  EXPECT_FLOAT_EQ(list->scrollPane()->posY(), 120);
  EXPECT_EQ(list->GetChildAt(0)->text(), "row 3");
  // Scrolling never passes the ends.
  list->scrollPane()->SetPosY(-50);
  EXPECT_FLOAT_EQ(list->scrollPane()->posY(), 0);
}

TEST_F(GListTest, TheWheelScrollsTheListUnderThePointer) {
  auto list = MakeList(1000, true);
  EXPECT_TRUE(ui::UIStage::Wheel(*root, {100, 100}, {0, -2}));  // two steps towards the end
  // Two steps moved 100, which is 50 a step; 100 / 40 = 2.5, so row 2 is the first one partly in
  // view.
  EXPECT_FLOAT_EQ(list->scrollPane()->posY(), 100);
  EXPECT_EQ(list->GetChildAt(0)->text(), "row 2");
  EXPECT_TRUE(ui::UIStage::Wheel(*root, {100, 100}, {0, 5}));
  EXPECT_FLOAT_EQ(list->scrollPane()->posY(), 0);
  EXPECT_FALSE(ui::UIStage::Wheel(*root, {900, 600}, {0, 1}));  // nothing scrollable there
}

TEST_F(GListTest, ClickingAnItemSelectsItAndReportsIt) {
  auto list = MakeList(20, true);
  ui::GObject* clicked = nullptr;
  list->onClickItem.Add(ui::EventCallback(
      [&](ui::EventContext& c) { clicked = std::any_cast<ui::GObject*>(c.data); }));
  // 90 / 40 falls in the third row, index 2.
  ui::UIStage::TouchBegin(*root, {50, 90});
  ui::UIStage::TouchEnd(*root, {50, 90});
  ASSERT_NE(clicked, nullptr);
  EXPECT_EQ(clicked->text(), "row 2");
  EXPECT_EQ(list->selectedIndex(), 2);
  EXPECT_TRUE(dynamic_cast<ui::GButton*>(list->GetChildAt(2))->selected());
  EXPECT_FALSE(dynamic_cast<ui::GButton*>(list->GetChildAt(1))->selected());
}

TEST_F(GListTest, APlainListMakesAndPoolsItsItems) {
  auto list = MakeList(5, false);
  EXPECT_EQ(list->numChildren(), 5);
  EXPECT_FLOAT_EQ(list->GetChildAt(4)->y(), 160);
  ui::GObject* third = list->GetChildAt(2);
  // Shrinking pools three rows instead of freeing them, so the pointer taken above stays good to
  // compare. The row from index 2 comes back at index 4: an object is not tied to its index.
  list->SetNumItems(2);
  EXPECT_EQ(list->numChildren(), 2);
  list->SetNumItems(5);
  EXPECT_EQ(list->numChildren(), 5);
  EXPECT_EQ(list->GetChildAt(4), third);  // reused from the pool, not made again
}

}  // namespace
