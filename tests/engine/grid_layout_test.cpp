/*
 * Checks that ticking the world lays out a grid's active children around its centre, with no
 * direct call to the layout.
 */
#include "engine/grid_layout.h"

#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

TEST(GridLayout, PlacesActiveChildrenRowByRowAndFollowsChanges) {
  World world;
  GameObject* grid = world.CreateObject("grid");
  auto* layout = grid->AddComponent<GridLayout>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 10};
  layout->columns = 2;
  std::vector<GameObject*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(world.CreateObject("c" + std::to_string(i), grid));
  world.Tick(1.0f / 60);
  // 2 columns × 2 rows, centred: width 210, height 110.
  EXPECT_FLOAT_EQ(kids[0]->localPosition.x, -55);
  // The top row's centre is 110 / 2 - 50 / 2 = 30, as the left column's is -210 / 2 + 100 / 2 =
  // -55.
  EXPECT_FLOAT_EQ(kids[0]->localPosition.y, 30);
  EXPECT_FLOAT_EQ(kids[1]->localPosition.x, 55);
  EXPECT_FLOAT_EQ(kids[2]->localPosition.x, -55);
  EXPECT_FLOAT_EQ(kids[2]->localPosition.y, -30);
  kids[0]->SetActive(false);  // the others move up to fill the gap
  world.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(kids[1]->localPosition.x, -55);
  EXPECT_FLOAT_EQ(kids[2]->localPosition.x, 55);
  // One row is left, so the height is 50 and the row sits at 0.
  EXPECT_FLOAT_EQ(kids[2]->localPosition.y, 0);
}
