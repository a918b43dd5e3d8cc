/*
 * Checks that sprite descriptions in JSON become the right coloured triangles and that broken ones
 * are refused with a precise error. Parse tests pass JSON straight in and judge the result by
 * area, bounds and vertex colours. Load tests write files below a temporary content root and go
 * through the caches, so the order of writing, clearing and loading matters there. Load and Parse
 * throw a ContentError naming file and field, while TryLoad logs and returns null. The last test
 * loads the real sandbox sprites.
 */
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content.h"
#include "engine/log.h"

using engine::ContentError;
using engine::Sprite;
using nlohmann::json;

namespace {

// Sums unsigned areas, so layers drawn over each other are counted once per layer; the outline
// test depends on that.
float SpriteArea(const std::vector<engine::Vertex>& tris) {
  float sum = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const auto a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

// Wraps one shape in an otherwise valid 1 x 1 sprite, so an error can only come from that shape
// and its path starts with shapes[0]. The value need not be an object: the error table also passes
// 42.
json Square(json shape) {
  return json{{"size", {1, 1}}, {"shapes", json::array({std::move(shape)})}};
}

// Gives each test a content root of its own. The root and the sprite cache are shared by the
// process, so both are put back afterwards.
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = engine::Content::Root();
    // The test's name in the path keeps the tests of this fixture out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("bw_sprite_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The same path can come up again in a later run, so leftovers of an aborted one are removed
    // first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sprites" / "nested");
    engine::Content::SetRoot(dir_);
    // Sprites are cached by name; one loaded under an earlier root would otherwise answer for a
    // file of this test.
    Sprite::ClearCache();
  }
  void TearDown() override {
    Sprite::ClearCache();
    engine::Content::SetRoot(savedRoot_);
    std::filesystem::remove_all(dir_);
  }
  // The folder must exist already, as a file stream does not create one; SetUp makes sprites and
  // sprites/nested. The temporary stream is closed at the end of its statement, so the text is on
  // disk before the content cache is dropped and the file can be seen.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / "sprites" / relative) << text;
    engine::Content::ClearCache();
  }
  std::filesystem::path savedRoot_;
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(SpriteTest, RectCoversItsAreaAroundThePivot) {
  const Sprite s = Sprite::Parse(
      json{{"size", {2, 1}},
           {"pivot", {0.5, 0}},
           {"shapes", {{{"type", "rect"}, {"rect", {0, 0, 2, 1}}, {"fill", "#ff0000"}}}}},
      "sprites/r.json");
  // The rectangle fills the whole 2 x 1 box. The pivot lies at (0.5 * 2, 0 * 1) = (1, 0) and
  // becomes the origin, so x runs from -1 to 1 and y starts at 0.
  EXPECT_NEAR(SpriteArea(s.triangles), 2.0f, 1e-4);
  float minX = 1e9, minY = 1e9;
  for (auto& v : s.triangles) {
    minX = std::min(minX, v.position.x);
    minY = std::min(minY, v.position.y);
    EXPECT_EQ(v.color, (engine::Color{1, 0, 0, 1}));
  }
  EXPECT_FLOAT_EQ(minX, -1.0f) << "pivot x 0.5 of width 2 moves the box left by 1";
  EXPECT_FLOAT_EQ(minY, 0.0f);
  EXPECT_FLOAT_EQ(s.bounds().x, -1.0f);
}

TEST_F(SpriteTest, ShapesTessellateToTheirArea) {
  struct Case {
    const char* what;
    json shape;
    float area;
    float tolerance;
  };
  const float pi = 3.14159265f;
  // Curved shapes are approximated by straight edges and need a wider tolerance than the polygons.
  // The expected areas follow from the formulas: the ellipse has pi * 0.5 * 0.25, the round
  // rectangle loses (4 - pi) * r * r with r = 0.25, and the L is a unit square less a 0.5 x 0.5
  // corner. The polyline's 1 x 0.1 leaves no room for end caps.
  const Case cases[] = {
      {"circle",
       {{"type", "circle"}, {"center", {0.5, 0.5}}, {"radius", 0.5}, {"fill", "#ffffff"}},
       pi * 0.25f,
       0.01f},
      {"ellipse",
       {{"type", "ellipse"},
        {"center", {0.5, 0.5}},
        {"radii", {0.5, 0.25}},
        {"rotation", 30},
        {"fill", "#ffffff"}},
       pi * 0.125f,
       0.01f},
      {"round rect",
       {{"type", "roundRect"}, {"rect", {0, 0, 1, 1}}, {"radius", 0.25}, {"fill", "#ffffff"}},
       1 - (4 - pi) * 0.0625f,
       0.005f},
      {"concave polygon (an L)",
       {{"type", "polygon"},
        {"points", {{0, 0}, {1, 0}, {1, 0.5}, {0.5, 0.5}, {0.5, 1}, {0, 1}}},
        {"fill", "#ffffff"}},
       0.75f,
       1e-4f},
      {"clockwise polygon",
       {{"type", "polygon"}, {"points", {{0, 0}, {0, 1}, {1, 0}}}, {"fill", "#ffffff"}},
       0.5f,
       1e-4f},
      {"polyline",
       {{"type", "polyline"},
        {"points", {{0, 0.5}, {1, 0.5}}},
        {"width", 0.1},
        {"fill", "#ffffff"}},
       0.1f,
       1e-4f},
  };
  for (const Case& c : cases) {
    const Sprite s = Sprite::Parse(Square(c.shape), "sprites/t.json");
    EXPECT_NEAR(SpriteArea(s.triangles), c.area, c.tolerance) << c.what;
  }
}

TEST_F(SpriteTest, VerticalGradientRunsBottomToTopAndAlphaMultiplies) {
  const Sprite s = Sprite::Parse(Square({{"type", "rect"},
                                         {"rect", {0, 0, 1, 1}},
                                         {"gradient", {{"top", "#ffffff"}, {"bottom", "#000000"}}},
                                         {"alpha", 0.5}}),
                                 "sprites/g.json");
  // Without vertices the loop below would check nothing and pass.
  ASSERT_FALSE(s.triangles.empty());
  for (auto& v : s.triangles) {
    const float t = v.position.y + 0.5f;  // pivot at the centre
    EXPECT_NEAR(v.color.r, t, 1e-5) << "at y " << v.position.y;
    // Both gradient colours are opaque, so the shape's alpha of 0.5 is what remains at each
    // vertex.
    EXPECT_FLOAT_EQ(v.color.a, 0.5f);
  }
}

TEST_F(SpriteTest, RadialGradientGoesFromCentreToRim) {
  const Sprite s =
      Sprite::Parse(Square({{"type", "circle"},
                            {"center", {0.5, 0.5}},
                            {"radius", 0.5},
                            {"radial", {{"inner", "#ffffff"}, {"outer", "#00000000"}}}}),
                    "sprites/glow.json");
  for (auto& v : s.triangles) {
    // Only two alphas are expected, 1 at the centre and 0 elsewhere. This holds while the circle's
    // vertices lie at the centre or on the rim; a ring in between would have an alpha between the
    // two and fail.
    const bool atCentre = v.position.Length() < 1e-5f;
    EXPECT_FLOAT_EQ(v.color.a, atCentre ? 1.0f : 0.0f);
  }
}

TEST_F(SpriteTest, OutlineAddsABandAroundTheEdge) {
  const Sprite plain = Sprite::Parse(
      Square({{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "#ffffff"}}), "sprites/a.json");
  // The band lies over the fill, whose own area stays 1. Its inner half is counted on top of the
  // fill, so the difference between the sprites is the whole band: 1.21 - 0.81 = 0.4.
  const Sprite outlined =
      Sprite::Parse(Square({{"type", "rect"},
                            {"rect", {0, 0, 1, 1}},
                            {"fill", "#ffffff"},
                            {"outline", {{"color", "#000000"}, {"width", 0.1}}}}),
                    "sprites/b.json");
  // A band 0.1 wide centred on a unit square's edge: 1.1^2 - 0.9^2.
  EXPECT_NEAR(SpriteArea(outlined.triangles) - SpriteArea(plain.triangles), 0.4f, 1e-4);
}

TEST_F(SpriteTest, MalformedSpritesNameTheField) {
  struct Case {
    json data;
    // The path to the faulty value, with list indices in brackets; empty when the document as a
    // whole is wrong.
    const char* field;
    // A part of the message that must appear. An empty fragment is found in any text, so such a
    // case checks only the path.
    const char* fragment;
  };
  // A valid shape for the cases whose fault lies in the sprite around it.
  const json okRect = {{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "#ffffff"}};
  // Each entry should hold a single fault, because only one error is thrown and a second fault
  // could be the one reported. The last entry puts a good shape before the bad one, to show that
  // the index in the path is really counted.
  const Case cases[] = {
      {json::array(), "", "expected a sprite object"},
      {{{"shapes", {okRect}}}, "size", "is missing"},
      {{{"size", {1}}, {"shapes", {okRect}}}, "size", "expected [x, y]"},
      {{{"size", {0, 1}}, {"shapes", {okRect}}}, "size", "greater than 0"},
      {{{"size", {1, 1}}, {"pivot", "centre"}, {"shapes", {okRect}}}, "pivot", "expected [x, y]"},
      {{{"size", {1, 1}}}, "shapes", "is missing"},
      {{{"size", {1, 1}}, {"shapes", json::array()}}, "shapes", "at least one shape"},
      {{{"size", {1, 1}}, {"shapes", {okRect}}, {"colour", "#ffffff"}}, "colour", "unknown key"},
      {Square(42), "shapes[0]", "expected a shape object"},
      {Square({{"fill", "#ffffff"}}), "shapes[0].type", "is missing"},
      {Square({{"type", "star"}, {"fill", "#ffffff"}}), "shapes[0].type",
       "unknown shape type \"star\""},
      {Square({{"type", "rect"}, {"fill", "#ffffff"}}), "shapes[0].rect", "is missing"},
      {Square({{"type", "rect"}, {"rect", {0, 0, -1, 1}}, {"fill", "#ffffff"}}),
       "shapes[0].rect[2]", "greater than 0"},
      {Square({{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "red"}}), "shapes[0].fill", ""},
      {Square({{"type", "rect"}, {"rect", {0, 0, 1, 1}}}), "shapes[0]", "needs a \"fill\""},
      {Square({{"type", "rect"},
               {"rect", {0, 0, 1, 1}},
               {"fill", "#ffffff"},
               {"gradient", {{"top", "#ffffff"}, {"bottom", "#000000"}}}}),
       "shapes[0]", "exclude each other"},
      {Square({{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"gradient", {{"top", "#ffffff"}}}}),
       "shapes[0].gradient.bottom", "is missing"},
      {Square({{"type", "rect"},
               {"rect", {0, 0, 1, 1}},
               {"radial", {{"inner", "#ffffff"}, {"outer", "#000000"}}}}),
       "shapes[0].radial", "circle or an ellipse"},
      {Square({{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "#ffffff"}, {"alpha", 1.5}}),
       "shapes[0].alpha", "from 0 to 1"},
      {Square({{"type", "rect"},
               {"rect", {0, 0, 1, 1}},
               {"fill", "#ffffff"},
               {"outline", {{"color", "#000000"}}}}),
       "shapes[0].outline.width", "is missing"},
      {Square({{"type", "rect"},
               {"rect", {0, 0, 1, 1}},
               {"fill", "#ffffff"},
               {"outline", {{"color", "#000000"}, {"width", 0}}}}),
       "shapes[0].outline.width", "greater than 0"},
      {Square({{"type", "roundRect"}, {"rect", {0, 0, 1, 1}}, {"fill", "#ffffff"}}),
       "shapes[0].radius", "is missing"},
      {Square({{"type", "circle"}, {"center", {0, 0}}, {"radius", -1}, {"fill", "#ffffff"}}),
       "shapes[0].radius", "greater than 0"},
      {Square({{"type", "circle"}, {"center", {0, "x"}}, {"radius", 1}, {"fill", "#ffffff"}}),
       "shapes[0].center[1]", "expected a number"},
      {Square({{"type", "circle"},
               {"center", {0, 0}},
               {"radius", 1},
               {"fill", "#ffffff"},
               {"segments", 2}}),
       "shapes[0].segments", "from 3 to 256"},
      {Square({{"type", "circle"},
               {"center", {0, 0}},
               {"radius", 1},
               {"fill", "#ffffff"},
               {"radii", {1, 1}}}),
       "shapes[0].radii", "unknown key for a circle"},
      {Square({{"type", "ellipse"}, {"center", {0, 0}}, {"radii", {1, 0}}, {"fill", "#ffffff"}}),
       "shapes[0].radii", "greater than 0"},
      {Square({{"type", "polygon"}, {"points", {{0, 0}, {1, 1}}}, {"fill", "#ffffff"}}),
       "shapes[0].points", "at least 3"},
      {Square({{"type", "polygon"},
               {"points", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
               {"fill", "#ffffff"}}),
       "shapes[0].points", "crosses itself"},
      {Square({{"type", "polygon"}, {"points", {{0, 0}, {1, 1}, {2, 2}}}, {"fill", "#ffffff"}}),
       "shapes[0].points", "crosses itself or encloses no area"},
      {Square({{"type", "polygon"}, {"points", {{0, 0}, {1, 0}, {1}}}, {"fill", "#ffffff"}}),
       "shapes[0].points[2]", "expected [x, y]"},
      {Square({{"type", "polyline"}, {"points", {{0, 0}, {1, 1}}}, {"fill", "#ffffff"}}),
       "shapes[0].width", "is missing"},
      {Square({{"type", "polyline"},
               {"points", {{0, 0}, {1, 1}}},
               {"width", 0.1},
               {"closed", 1},
               {"fill", "#ffffff"}}),
       "shapes[0].closed", "expected a boolean"},
      {Square({{"type", "polyline"}, {"points", {{0, 0}, {1, 1}}}, {"width", 0.1}}), "shapes[0]",
       "needs a \"fill\""},
      {json{{"size", {1, 1}},
            {"shapes", {okRect, {{"type", "circle"}, {"center", {0, 0}}, {"fill", "#ffffff"}}}}},
       "shapes[1].radius", "is missing"},
  };
  for (const Case& c : cases) {
    try {
      Sprite::Parse(c.data, "sprites/broken.json");
      // Reported without leaving the test, so one wrongly accepted entry does not hide the results
      // of those after it.
      ADD_FAILURE() << "accepted " << c.data.dump();
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "sprites/broken.json");
      EXPECT_EQ(e.field(), c.field) << c.data.dump() << " -> " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST_F(SpriteTest, LoadFindsNestedFilesAndCachesThem) {
  // The file lies in a subfolder but is loaded by its bare name, so the lookup has to search below
  // sprites.
  Write(
      "nested/dot.json",
      R"({"size": [1, 1], "shapes": [{"type": "circle", "center": [0.5, 0.5], "radius": 0.5, "fill": "#ffffff"}]})");
  const Sprite& a = Sprite::Load("dot");
  const Sprite& b = Sprite::Load("dot");
  // Equal addresses show that the second call returned the cached sprite and did not parse the
  // file again.
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.name, "dot");
  EXPECT_FALSE(a.triangles.empty());
}

TEST_F(SpriteTest, LoadErrorsNameTheFile) {
  Write("bad.json", "{ not json");
  Write("nested/wrong.json",
        R"({"size": [1, 1], "shapes": [{"type": "rect", "rect": [0, 0, 1], "fill": "#ffffff"}]})");
  struct Case {
    const char* name;
    const char* file;
    const char* field;
  };
  // A missing sprite is reported at the place directly below sprites, a nested one with its real
  // folder. The field stays empty when no single value is to blame, as for a missing file or text
  // that is not JSON.
  const Case cases[] = {
      {"absent", "sprites/absent.json", ""},
      {"bad", "sprites/bad.json", ""},
      {"wrong", "sprites/nested/wrong.json", "shapes[0].rect"},
  };
  for (const Case& c : cases) {
    try {
      Sprite::Load(c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.field(), c.field) << e.what();
    }
  }
}

TEST_F(SpriteTest, TryLoadLogsABrokenSpriteOnceAndAnswersNull) {
  Write("bad.json", R"({"size": [1, 1]})");
  // Has to exist before the first TryLoad, since that is the only call that logs the failure.
  engine::LogCapture log;
  EXPECT_EQ(Sprite::TryLoad("bad"), nullptr);
  EXPECT_EQ(Sprite::TryLoad("bad"), nullptr);
  // An empty name gives null without a message, so the log below still holds one line.
  EXPECT_EQ(Sprite::TryLoad(""), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("sprites/bad.json: shapes: is missing"));
}

// Runs outside the fixture and therefore saves and restores the content root itself.
// BW_CONTENT_DIR has to be defined by the build.
TEST(SpriteContent, SandboxSpritesLoad) {
  const auto saved = engine::Content::Root();
  engine::Content::SetRoot(BW_CONTENT_DIR);
  Sprite::ClearCache();
  for (const char* name : {"ball", "crate", "ground", "glow"}) {
    // Caught per name, so one broken file is reported and the remaining sprites are still tried.
    try {
      EXPECT_FALSE(Sprite::Load(name).triangles.empty()) << name;
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // Keeps these sprites from answering for equal names under the restored root.
  Sprite::ClearCache();
  engine::Content::SetRoot(saved);
}
