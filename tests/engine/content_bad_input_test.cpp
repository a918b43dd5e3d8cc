// Hostile content files: every kind of JSON failure in every kind of file is a ContentError
// naming the file and the field, found quickly, and what uses the file goes on as it does
// for any broken content.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/content.h"
#include "engine/figure.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/world.h"
#include "test_components.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Children nested `depth` objects deep.
std::string DeepTemplate(size_t depth) {
  // The depth counts JSON levels: each child opens an object and an array, so half as many copies
  // are needed, and 100000 gives 50000 openings around one leaf. An odd depth rounds down.
  return Repeat(R"({"name":"c","children":[)", depth / 2) + R"({"name":"leaf"})" + Repeat("]}", depth / 2);
}

std::string ManyPoints(size_t n) {
  std::string pts;
  // The remainders keep coordinates within 0 to 6 and 0 to 4, inside the 8 by 8 size, so the
  // number of points is what is wrong; i = 8 gives [1,3].
  for (size_t i = 0; i < n; ++i) pts += (i ? "," : "") + std::string("[") + std::to_string(i % 7) + "," + std::to_string(i % 5) + "]";
  return R"({"size":[8,8],"shapes":[{"type":"polygon","points":[)" + pts + R"(],"fill":"#ffffff"}]})";
}

// The message is a part of the expected text, and the field only the beginning of the expected
// path, since the Deep cases run on through more levels than the table spells out.
struct BadFile {
  const char* kind;
  const char* name;
  std::string text;
  const char* field;
  const char* message;
};

// The kind is both the folder and the choice of loader; one without a branch of its own, such as
// tables, goes to Content::Load. Results are dropped, as only the exception matters.
void LoadAs(const std::string& kind, const std::string& name, World& world) {
  if (kind == "templates") BuildTemplate(name);
  else if (kind == "figures") Figure::Load(name);
  else if (kind == "sprites") Sprite::Load(name);
  else if (kind == "scenes") SceneManager::LoadSceneNow(world, name);
  else if (kind == "animators") AnimatorController::Load(name);
  else Content::Load(kind, name);
}

class ContentBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    enginetest::RegisterTestComponents();
    SceneManager::Reset();
    std::string pattern = (fs::temp_directory_path() / "bw_content_bad_XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, hence the writable data() and reading the
    // folder's name from pattern afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    Content::SetRoot(root);
  }
  void TearDown() override {
    // Content lets go of the folder before it is deleted; this form of remove_all reports failure
    // through ec instead of throwing.
    Content::SetRoot({});
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(const std::string& kind, const std::string& name, const std::string& text) {
    fs::create_directories(root / kind);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the cache is dropped and the next load reads it.
    std::ofstream(root / kind / (name + ".json")) << text;
    Content::ClearCache();
  }
  fs::path root;
  World world;
};

TEST_F(ContentBadInput, EveryFailureNamesTheFileAndTheField) {
  // Numbers fail at two stages. 1e999 is beyond a double and fails while the JSON is read, so the
  // path has no type name: components[0].speed. 1e39 fits a double but not a float (about 3.4e38),
  // and 3e9 is above 2147483647, the 32-bit signed maximum; these fail when the component's field
  // is set, so the path carries the type: components[0](Probe).speed.
  const std::vector<BadFile> cases = {
      {"templates", "Overflow", R"({"name":"O","components":[{"type":"Probe","speed":1e999}]})",
       "components[0].speed", "a number too large"},
      {"templates", "Deep", DeepTemplate(100000), "children[0].children[0]", "nested deeper than 100 levels"},
      {"templates", "FloatRange", R"({"name":"F","components":[{"type":"Probe","speed":1e39}]})",
       "components[0](Probe).speed", "number out of range"},
      {"templates", "IntRange", R"({"name":"I","components":[{"type":"Probe","hits":3e9}]})",
       "components[0](Probe).hits", "integer out of range"},
      {"templates", "Syntax", R"({"name":"S","components":[{"type":"Probe","hits":}]})",
       "components[0].hits", "not valid JSON"},
      {"figures", "Overflow", R"({"bones":[{"name":"a","x":-1e999}]})", "bones[0].x", "a number too large"},
      {"figures", "Deep", R"({"bones":)" + Repeat("[", 200) + Repeat("]", 200) + "}", "bones[0][0]",
       "nested deeper than 100 levels"},
      {"sprites", "Overflow", R"({"size":[1,1],"shapes":[{"type":"rect","rect":[0,0,1e999,1],"fill":"#fff"}]})",
       "shapes[0].rect[2]", "a number too large"},
      {"sprites", "ManyPoints", ManyPoints(300000), "shapes[0].points", "takes at most 256 points"},
      {"scenes", "Overflow", R"({"name":"Overflow","objects":[{"name":"M","localPosition":[0,1e999,0]}]})",
       "objects[0].localPosition[1]", "a number too large"},
      {"animators", "Overflow", R"({"states":[{"name":"A","speed":1e999}]})", "states[0].speed",
       "a number too large"},
      {"tables", "Overflow", R"({"levels":[{"id":1,"listSwamp":[{"monterId":0,"lastTime":1e999}]}]})",
       "levels[0].listSwamp[0].lastTime", "a number too large"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + "/" + c.name);
    Write(c.kind, c.name, c.text);
    try {
      LoadAs(c.kind, c.name, world);
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), std::string(c.kind) + "/" + c.name + ".json") << e.what();
      EXPECT_EQ(e.field().substr(0, std::string(c.field).size()), c.field) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Keeps messages short whatever the input: a hundred levels of children[0]. at two levels
      // each come to about 600 characters, which fits, while quoting the 300000 points would not.
      EXPECT_LT(std::string(e.what()).size(), 1000u);
    }
  }
}

// A figure that cannot be read leaves its component drawing nothing, as a missing one does.
TEST_F(ContentBadInput, AnUnreadableFigureDrawsNothingAndTheWorldGoesOn) {
  Write("figures", "Overflow", R"({"bones":[{"name":"a","x":1e999}]})");
  GameObject* critter = world.CreateObject("Critter");
  auto* anim = critter->AddComponent<SkeletonAnimation>();
  anim->figure = "Overflow";
  anim->animationName = "idle";
  LogCapture log;
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  EXPECT_TRUE(log.Contains("figures/Overflow.json: bones[0].x: a number too large")) << log.Lines().size();
  EXPECT_FALSE(anim->valid());
  // The animation state can still be called without a readable figure; it answers null.
  EXPECT_EQ(anim->animationState().SetAnimation(0, "idle", true), nullptr);
  EXPECT_TRUE(anim->CollectSlotDraws().empty());
}

// The path a content file is named by in errors: kept between look-ups, and found again once
// the root changes or the cache is dropped.
class ContentDisplayPath : public ::testing::Test {
 protected:
  void SetUp() override {
    for (fs::path* r : {&first, &second}) {
      std::string pattern = (fs::temp_directory_path() / "bw_content_path_XXXXXX").string();
      ASSERT_NE(mkdtemp(pattern.data()), nullptr);
      *r = pattern;
    }
  }
  void TearDown() override {
    Content::SetRoot({});
    std::error_code ec;
    fs::remove_all(first, ec);
    fs::remove_all(second, ec);
  }
  // Does not drop the cache, unlike the Write of the fixture above: a test that adds a file after
  // a look-up calls ClearCache itself.
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  fs::path first, second;
};

TEST_F(ContentDisplayPath, FollowsTheRootAndTheDroppedCache) {
  // The folders between the kind and the file are not part of the name, so a look-up of Thing has
  // to search them. The bogus key makes the template fail, which brings the path out in an error.
  Write(first / "templates" / "a" / "Thing.json", R"({"name":"x","bogus":1})");
  Write(second / "templates" / "b" / "c" / "Thing.json", R"({"name":"x","bogus":1})");
  Content::SetRoot(first);
  EXPECT_EQ(Content::DisplayPath("templates", "Thing"), "templates/a/Thing.json");
  EXPECT_EQ(Content::DisplayPath("templates", "Thing"), "templates/a/Thing.json");
  // With no such file the path is made from kind and name alone, so an error can still name
  // something.
  EXPECT_EQ(Content::DisplayPath("templates", "Missing"), "templates/Missing.json");
  Content::SetRoot(second);
  EXPECT_EQ(Content::DisplayPath("templates", "Thing"), "templates/b/c/Thing.json");
  // A template's errors name the file of the root in use, built again after a switch.
  try {
    BuildTemplate("Thing");
    FAIL() << "a bad key must throw";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "templates/b/c/Thing.json");
  }
  // The file keeps its name but moves, so a path kept from before this point would be wrong;
  // ClearCache is what makes it be looked up again.
  fs::rename(second / "templates" / "b", second / "templates" / "d");
  Content::ClearCache();
  EXPECT_EQ(Content::DisplayPath("templates", "Thing"), "templates/d/c/Thing.json");
  try {
    BuildTemplate("Thing");
    FAIL() << "a bad key must throw";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "templates/d/c/Thing.json");
  }
  // A file that was missing is found once it is there.
  Write(second / "templates" / "e" / "Missing.json", "{}");
  Content::ClearCache();
  EXPECT_EQ(Content::DisplayPath("templates", "Missing"), "templates/e/Missing.json");
}

TEST_F(ContentDisplayPath, RootStampMovesWithEverySetRootOnly) {
  Content::SetRoot(first);
  const uint64_t stamp = Content::RootStamp();
  Content::ClearCache();
  EXPECT_EQ(Content::RootStamp(), stamp);
  // Setting the same folder again still moves the stamp: it follows the calls, not the paths.
  // ClearCache leaves it alone, so an unchanged stamp does not mean that the files are unchanged.
  Content::SetRoot(first);
  EXPECT_NE(Content::RootStamp(), stamp);
}

}  // namespace
}  // namespace engine
