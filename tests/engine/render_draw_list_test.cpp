/*
 * Checks how a tree of objects becomes a DrawList. BuildDrawList has the renderers add their items
 * through CollectDraw; the finished list holds world items sorted by order, depth and tree order,
 * with canvas layers kept apart from them. Marker and SortScatter are small renderers that make a
 * place in that order visible, and the fixture's name helpers turn a list into strings to compare.
 * An item's vertices, text or sprite are read through the list that holds it. The content root and
 * the sprite cache are global, so the fixture restores the one and empties the other.
 */
#include "engine/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/canvas.h"
#include "engine/content.h"
#include "engine/log.h"
#include "engine/render_mesh_renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"

using engine::DrawItem;
using engine::DrawList;
using engine::GameObject;
using engine::Vertex;

namespace {

// A renderer that draws one small triangle, so tests can see where it lands in the order.
class Marker : public engine::Renderer {
  BW_COMPONENT(Marker, engine::Renderer)
 public:
  // The triangle is given in local space; the list supplies the matrix and z of the object being
  // collected, so a marker under a parent gets the combined values.
  void CollectDraw(DrawList& list) override {
    const Vertex tri[3] = {{{0, 0}, {}}, {{1, 0}, {}}, {{0, 1}, {}}};
    list.AddWorldMesh(sortingOrder, list.objectZ(), tri, list.objectMatrix());
  }
};

// A renderer that draws one triangle per entry of its table, at the entry's sort key, with
// the entry's tag as its first vertex's x, so tests can follow every item through the sort.
class SortScatter : public engine::Renderer {
  BW_COMPONENT(SortScatter, engine::Renderer)
 public:
  struct Entry {
    int32_t order = 0;
    float z = 0;
    float tag = 0;
  };
  std::vector<Entry> entries;
  void CollectDraw(DrawList& list) override {
    for (const Entry& e : entries) {
      // The tag goes in untransformed, so it can be read back as the first vertex's x. The sort
      // depth is the entry's own z, not the object's.
      const Vertex tri[3] = {{{e.tag, 0}, {}}, {{1, 0}, {}}, {{0, 1}, {}}};
      list.AddWorldTriangles(e.order, e.z, tri);
    }
  }
};

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    // Saved before the switch to the test content so that TearDown can restore it. The cache is
    // emptied after the switch, because a sprite loaded under the former root could otherwise
    // answer for the same name.
    savedRoot_ = engine::Content::Root();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::Sprite::ClearCache();
  }
  void TearDown() override {
    engine::Sprite::ClearCache();
    engine::Content::SetRoot(savedRoot_);
  }
  GameObject* AddMarker(const std::string& name, int32_t order, float z,
                        GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->localPosition.z = z;
    o->AddComponent<Marker>()->sortingOrder = order;
    return o;
  }
  static std::vector<std::string> WorldNames(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& i : list.worldItems()) out.push_back(i.source ? i.source->name : "?");
    return out;
  }
  static std::vector<std::string> CanvasNames(const DrawList& list) {
    std::vector<std::string> out;
    for (const auto& layer : list.canvases())
      for (const DrawItem& i : list.ItemsOf(layer)) out.push_back(i.source ? i.source->name : "?");
    return out;
  }
  std::filesystem::path savedRoot_;
  engine::World world;
};

}  // namespace

TEST_F(DrawListTest, WorldItemsSortByOrderThenFarthestZThenTreeOrder) {
  AddMarker("row2", 25, 0);
  AddMarker("row0", 5, 0);
  AddMarker("near", 15, -1);
  AddMarker("far", 15, 3);
  AddMarker("firstTie", 15, 1);
  AddMarker("secondTie", 15, 1);
  GameObject* parent = AddMarker("parent", 15, 1);
  AddMarker("childBehind", 15, 1, parent);  // z adds up to 2: farther back than its parent
  // row0 and row2 are placed by order alone. Among the items at order 15, z runs 3, 2, 1, 1, 1,
  // -1, and the three at z 1 stay in creation order.
  EXPECT_EQ(WorldNames(engine::BuildDrawList(world)),
            (std::vector<std::string>{"row0", "far", "childBehind", "firstTie", "secondTie",
                                      "parent", "near", "row2"}));
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledRenderersDrawNothing) {
  AddMarker("shown", 0, 0);
  GameObject* hidden = AddMarker("hidden", 0, 0);
  AddMarker("hiddenChild", 0, 0, hidden);
  hidden->SetActive(false);
  GameObject* off = AddMarker("off", 0, 0);
  off->GetComponent<Marker>()->SetEnabled(false);
  EXPECT_EQ(WorldNames(engine::BuildDrawList(world)), (std::vector<std::string>{"shown"}));
}

TEST_F(DrawListTest, CanvasLayersFollowTheWorldInCanvasOrder) {
  GameObject* top = world.CreateObject("TopCanvas");
  top->AddComponent<engine::Canvas>()->sortingOrder = 10;
  world.CreateObject("topImage", top)->AddComponent<engine::Image>();
  GameObject* hud = world.CreateObject("HudCanvas");
  hud->AddComponent<engine::Canvas>();
  world.CreateObject("hudBack", hud)->AddComponent<engine::Image>();
  auto* label = world.CreateObject("hudLabel", hud)->AddComponent<engine::Text>();
  label->text = "Sun 50";
  AddMarker("worldThing", 1000, 0);  // a huge world order still draws under every canvas
  world.CreateObject("looseImage")->AddComponent<engine::Image>();  // outside any canvas

  const DrawList list = engine::BuildDrawList(world);
  EXPECT_EQ(WorldNames(list), (std::vector<std::string>{"worldThing"}));
  ASSERT_EQ(list.canvases().size(), 2u);
  // HudCanvas was created later, but its default order is below 10, so its layer comes first and
  // draws underneath.
  EXPECT_EQ(list.canvases()[0].canvasObject->name, "HudCanvas");
  EXPECT_EQ(list.canvases()[1].canvasObject->name, "TopCanvas");
  EXPECT_EQ(CanvasNames(list), (std::vector<std::string>{"hudBack", "hudLabel", "topImage"}));
  const DrawItem& text = list.ItemsOf(list.canvases()[0])[1];
  ASSERT_EQ(text.kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.TextOf(text).text, "Sun 50");
}

TEST_F(DrawListTest, NestedCanvasDrawsAsItsOwnLayerInTheOuterCoordinates) {
  GameObject* outer = world.CreateObject("Outer");
  outer->localPosition = {500, 500, 0};  // a root canvas's own transform is its origin
  outer->AddComponent<engine::Canvas>();
  GameObject* panel = world.CreateObject("panel", outer);
  panel->localPosition = {100, 0, 0};
  panel->AddComponent<engine::Image>();
  GameObject* inner = world.CreateObject("Inner", panel);
  // The order of -1 puts the inner layer before the outer one although it is nested inside it,
  // which is why canvases()[0] below is Inner.
  inner->AddComponent<engine::Canvas>()->sortingOrder = -1;
  GameObject* badge = world.CreateObject("badge", inner);
  badge->localPosition = {0, 50, 0};
  badge->AddComponent<engine::Image>();

  const DrawList list = engine::BuildDrawList(world);
  EXPECT_EQ(CanvasNames(list), (std::vector<std::string>{"badge", "panel"}));
  float minX = 1e9, minY = 1e9;
  // Finds the lowest x and y of the badge. Its x is panel 100 plus inner 0 plus badge 0, less half
  // the image's width of 100; Outer's 500 must not show up in it.
  for (const Vertex& v : list.VerticesOf(list.ItemsOf(list.canvases()[0])[0])) {
    minX = std::min(minX, v.position.x);
    minY = std::min(minY, v.position.y);
  }
  EXPECT_FLOAT_EQ(minX, 50);  // 100 + 0 - 100 / 2
  EXPECT_FLOAT_EQ(minY, 0);   // 50 - 100 / 2
}

TEST_F(DrawListTest, SpriteTrianglesArriveInWorldUnitsTintedAndFlipped) {
  GameObject* o = world.CreateObject("crate");
  o->localPosition = {10, 5, 0};
  o->localScale = {2, 2};
  auto* sr = o->AddComponent<engine::SpriteRenderer>();
  sr->sprite = "crate";
  sr->color = {1, 1, 1, 0.5f};
  sr->flipX = true;
  // The address of this cached sprite is compared below with the one in the draw item, so the
  // cache must not be cleared between here and there.
  const engine::Sprite& sprite = engine::Sprite::Load("crate");
  const DrawList list = engine::BuildDrawList(world);
  ASSERT_EQ(list.worldItems().size(), 1u);
  // A loaded sprite stays one sprite item, so a backend can draw it from a cached copy.
  EXPECT_EQ(list.worldItems()[0].kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(list.SpriteOf(list.worldItems()[0]).sprite.get(), &sprite);
  EXPECT_EQ(list.TriangleCount(), sprite.triangles.size() / 3);
  const auto verts = list.TrianglesOf(list.worldItems()[0]);
  ASSERT_EQ(verts.size(), sprite.triangles.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    // The flip negates x in sprite space, before scale and position: a local x of 0.5 lands at 10
    // - 2 * 0.5 = 9, while a local y of 0.5 lands at 5 + 2 * 0.5 = 6.
    EXPECT_NEAR(verts[i].position.x, 10 - 2 * sprite.triangles[i].position.x, 1e-4);
    EXPECT_NEAR(verts[i].position.y, 5 + 2 * sprite.triangles[i].position.y, 1e-4);
    EXPECT_FLOAT_EQ(verts[i].color.a, sprite.triangles[i].color.a * 0.5f);
  }
}

TEST_F(DrawListTest, BrokenSpriteNameDrawsNothing) {
  world.CreateObject("ghost")->AddComponent<engine::SpriteRenderer>()->sprite = "no_such_sprite";
  // Started before the build, because the missing sprite is reported while the list is being
  // built.
  engine::LogCapture log;
  EXPECT_TRUE(engine::BuildDrawList(world).worldItems().empty());
  EXPECT_TRUE(log.Contains("no_such_sprite"));
}

TEST_F(DrawListTest, MeshRendererDrawsItsLocalMesh) {
  GameObject* o = world.CreateObject("figure");
  o->localPosition = {1, 2, 0};
  auto* mr = o->AddComponent<engine::MeshRenderer>();
  mr->sortingOrder = 27;
  mr->SetMesh({{{0, 0}, {}}, {{1, 0}, {}}, {{0, 1}, {}}});
  const DrawList list = engine::BuildDrawList(world);
  ASSERT_EQ(list.worldItems().size(), 1u);
  EXPECT_EQ(list.worldItems()[0].sortingOrder, 27);
  EXPECT_EQ(list.VerticesOf(list.worldItems()[0])[1].position, (engine::Vec2{2, 2}));
}

TEST_F(DrawListTest, DebugHooksRunOnlyWhenAsked) {
  int runs = 0;
  // The hook captures runs by reference and stays registered until it is removed by its id, so
  // that must happen before runs goes out of scope.
  const int32_t id = engine::AddDebugDrawHook([&](engine::World&, DrawList& list) {
    ++runs;
    list.AddDebugShape(engine::DebugShape::Circle({0, 0}, 1, {1, 0, 0, 1}));
  });
  EXPECT_TRUE(engine::BuildDrawList(world).debugShapes().empty());
  const DrawList list = engine::BuildDrawList(world, {.debugShapes = true});
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(list.debugShapes().size(), 1u);
  EXPECT_EQ(list.debugShapes()[0].points.size(), 32u);
  engine::RemoveDebugDrawHook(id);
  engine::BuildDrawList(world, {.debugShapes = true});
  EXPECT_EQ(runs, 1);
}

TEST_F(DrawListTest, ReusedListStartsEmptyEachFrame) {
  AddMarker("a", 0, 0);
  DrawList list;
  engine::BuildDrawList(world, list);
  engine::BuildDrawList(world, list);
  // If the build did not clear the list first, the second pass would leave two items and six
  // vertices.
  EXPECT_EQ(list.worldItems().size(), 1u);
  EXPECT_EQ(list.vertexCount(), 3u);
}

// Trees built outside the world (a scene readied ahead of its load) draw what the same
// trees draw once in the world, inactive parts left out.
TEST_F(DrawListTest, TreesOutsideTheWorldDrawAsTheyWouldInIt) {
  // Gives both trees the same transforms so that their vertices can be compared. The moved child
  // ends up at (1 + 2 * 3, 2) = (7, 2) in the world.
  auto dress = [](GameObject& root, GameObject& moved, GameObject& hidden) {
    root.localPosition = {1, 2, 0};
    root.localScale = {2, 2};
    moved.localPosition = {3, 0, 0};
    hidden.SetActive(false);
    for (GameObject* o : {&root, &moved, &hidden})
      o->AddComponent<engine::SpriteRenderer>()->sprite = "crate";
  };
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.push_back(std::make_unique<GameObject>("crates"));
  auto moved = std::make_unique<GameObject>("moved");
  auto hidden = std::make_unique<GameObject>("hidden");
  // Dressed while the local pointers still own the children; the moves below hand them to the root
  // and leave the pointers empty.
  dress(*roots[0], *moved, *hidden);
  roots[0]->AdoptDetachedChild(std::move(moved));
  roots[0]->AdoptDetachedChild(std::move(hidden));
  GameObject* root = world.CreateObject("crates");
  // C++ leaves open which of the two children is created first. The comparison does not depend on
  // it, because hidden draws nothing.
  dress(*root, *world.CreateObject("moved", root), *world.CreateObject("hidden", root));

  DrawList outside;
  engine::BuildDrawList(roots, outside);
  const DrawList inside = engine::BuildDrawList(world);
  ASSERT_EQ(outside.worldItems().size(), 2u);
  ASSERT_EQ(inside.worldItems().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto a = outside.TrianglesOf(outside.worldItems()[i]);
    const auto b = inside.TrianglesOf(inside.worldItems()[i]);
    ASSERT_EQ(a.size(), b.size());
    // Without this check, two empty vertex lists would get through the loop below with nothing
    // compared.
    ASSERT_FALSE(a.empty());
    for (size_t v = 0; v < a.size(); ++v) {
      EXPECT_FLOAT_EQ(a[v].position.x, b[v].position.x);
      EXPECT_FLOAT_EQ(a[v].position.y, b[v].position.y);
    }
  }
}

// Many items at few keys, in runs and scattered, with both zeros, negative and extreme
// values: the list holds them in the order of (sortingOrder, z descending, tree order).
TEST_F(DrawListTest, ManyItemsSortAsByOrderThenFarthestZThenTreeOrder) {
  const int32_t orders[] = {std::numeric_limits<int32_t>::min(), -3, 0, 1, 1, 7,
                            std::numeric_limits<int32_t>::max()};
  // The repeated 2.0f, like the repeated 1 among the orders, makes equal keys more frequent, so
  // tree order gets to decide more often. The two zeros must count as the same depth.
  const float zs[] = {-0.0f, 0.0f, -1.5f, 2.0f, 2.0f, 1e-30f, -1e30f, 3.25f};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    // A small linear congruential generator with a fixed start makes the same tree on each run;
    // unsigned overflow wraps by definition. The low 8 bits are dropped because they repeat with
    // short periods in such a generator.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::vector<SortScatter::Entry> added;  // in tree order
  for (int o = 0; o < 40; ++o) {
    GameObject* object = world.CreateObject("scatter" + std::to_string(o));
    auto* scatter = object->AddComponent<SortScatter>();
    const uint32_t count = next(12);
    const bool run = next(2) == 0;  // one key for the whole object, like a figure's parts
    const int32_t runOrder = orders[next(std::size(orders))];
    const float runZ = zs[next(std::size(zs))];
    for (uint32_t i = 0; i < count; ++i) {
      SortScatter::Entry e;
      e.order = run ? runOrder : orders[next(std::size(orders))];
      e.z = run ? runZ : zs[next(std::size(zs))];
      // The tag is the item's index in tree order. At most 40 * 11 = 440 entries exist, so a float
      // holds it exactly.
      e.tag = static_cast<float>(added.size());
      scatter->entries.push_back(e);
      added.push_back(e);
    }
  }
  std::vector<SortScatter::Entry> expected = added;
  // A stable sort leaves equal keys in insertion order, which is tree order, so the comparator
  // needs only order and z. It finds neither zero greater than the other, so they tie.
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;
  });
  DrawList list;
  for (int frame = 0; frame < 2; ++frame) {  // a reused list sorts the same
    engine::BuildDrawList(world, list);
    ASSERT_EQ(list.worldItems().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const DrawItem& item = list.worldItems()[i];
      EXPECT_EQ(list.VerticesOf(item)[0].position.x, expected[i].tag) << "item " << i;
      EXPECT_EQ(item.sortingOrder, expected[i].order);
    }
  }
}

// Items of one sprite share the sprite cache's own object, which they keep alive: a list
// still holds its sprites after the cache forgets them.
TEST_F(DrawListTest, SpriteItemsKeepTheCachesSpritesAlive) {
  for (int i = 0; i < 20; ++i)
    world.CreateObject("s" + std::to_string(i))->AddComponent<engine::SpriteRenderer>()->sprite =
        i % 3 == 0 ? "ball" : "crate";
  // These bare addresses own nothing and serve only for comparison; after ClearCache the names are
  // read through the list's own sprite pointers.
  const engine::Sprite* crate = &engine::Sprite::Load("crate");
  const engine::Sprite* ball = &engine::Sprite::Load("ball");
  DrawList list;
  engine::BuildDrawList(world, list);
  engine::BuildDrawList(world, list);
  ASSERT_EQ(list.worldItems().size(), 20u);
  engine::Sprite::ClearCache();
  // Equal sort keys keep creation order, so item i comes from the i-th object made above and the
  // same i % 3 test tells which sprite it must hold.
  for (size_t i = 0; i < 20; ++i) {
    const engine::SpriteDraw& d = list.SpriteOf(list.worldItems()[i]);
    EXPECT_EQ(d.sprite.get(), i % 3 == 0 ? ball : crate);
    EXPECT_EQ(d.sprite->name, i % 3 == 0 ? "ball" : "crate");
  }
}
