// The battle art under content/: every sprite and figure loads, the names and animations the
// battle asks for exist, and (when asked through the environment) contact sheets of the
// figures and sprites are rendered offscreen for a person to look at:
//   BW_WRITE_CONTACT_SHEET=docs/art/contact_sheet.png   plants, monsters and bosses
//   BW_CONTACT_SHEET_POSES=1                            also <name>_attack.png, _walk.png, ...
//   BW_WRITE_SPRITE_SHEET=docs/art/sprite_sheet.png     shots, bursts, field, items and UI
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/figure.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "sdl_test_scene.h"

namespace fs = std::filesystem;

namespace {

// The order matters as well as the names: the figure sheet puts the first seven in its top row,
// and the sprite sheet shows entry 10 with its lock icon and entry 11 with its selected one.
const std::vector<std::string> kPlants = {"sunbell",   "thornshot", "bellpod",    "bowvine",
                                          "twinbell",  "frostrose", "archerleaf", "bladefern",
                                          "burstcap",  "mirebloom", "boomsprout", "oakcannon"};
const std::vector<std::string> kMonsters = {"grub",   "shieldbeetle", "brute",
                                            "sprinter", "mossgolem",  "imp"};
const std::vector<std::string> kBosses = {"gravemaw", "thornking", "duskblade", "emberwitch",
                                          "reaper"};
// Each kind stands for two sprites, fx/shot_ and fx/burst_. Twelve kinds also fill one row of the
// sprite sheet exactly, which puts a burst right under its shot.
const std::vector<std::string> kShotKinds = {"basic",    "ice",    "seed",    "arrow",
                                             "blade",    "cannonball", "poison", "fireball",
                                             "bomb",     "thunder", "gate",   "muzzle"};

fs::path Root() { return fs::path(BW_CONTENT_DIR); }

// A file that can't be opened leaves the text empty, and parsing that throws, so a missing file
// surfaces as an exception.
nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Files of one content kind, as names relative to its folder without ".json"
// ("fx/shot_basic"), mapped to their paths.
std::map<std::string, fs::path> Files(const std::string& kind) {
  std::map<std::string, fs::path> out;
  for (auto& e : fs::recursive_directory_iterator(Root() / kind)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::string rel = fs::relative(e.path(), Root() / kind).replace_extension().generic_string();
    out[rel] = e.path();
  }
  return out;
}

bool IsSandbox(const std::string& rel) { return rel.rfind("sandbox/", 0) == 0; }

// The name a figure or sprite is loaded by: its path name when content lookup knows it,
// otherwise its file name.
std::string LoadName(const std::string& kind, const std::string& rel) {
  if (engine::Content::Exists(kind, rel)) return rel;
  return fs::path(rel).filename().string();
}

std::shared_ptr<const engine::Figure> ParseFigure(const std::string& rel) {
  const fs::path p = Root() / "figures" / (rel + ".json");
  return engine::Figure::Parse(ReadJson(p), "figures/" + rel + ".json");
}

struct Wanted {
  std::string figure;
  std::vector<std::string> animations;
};

std::vector<Wanted> ContractFigures() {
  std::vector<Wanted> out;
  for (auto& k : kPlants) {
    Wanted w{"plants/" + k, {"idle", "attack"}};
    if (k == "oakcannon") w.animations.push_back("spent");
    out.push_back(w);
  }
  out.push_back({"cannon", {"idle", "attack", "spent"}});
  for (auto& k : kMonsters) out.push_back({"monsters/" + k, {"idle", "attack", "walk", "death"}});
  for (auto& k : kBosses)
    out.push_back({"bosses/" + k, {"idle", "walk", "attack", "special", "death"}});
  return out;
}

std::vector<std::string> ContractSprites() {
  std::vector<std::string> out;
  // Names are built from the lists, so a new plant or shot kind adds its sprites to the contract.
  // A plant needs four: the card, its _lock and _selected forms, and the info picture.
  for (auto& k : kShotKinds) {
    out.push_back("fx/shot_" + k);
    out.push_back("fx/burst_" + k);
  }
  for (const char* n : {"fx/sun", "fx/sun_glow", "fx/gold", "fx/shield_bubble", "fx/ring",
                        "fx/power", "fx/speed", "fx/ghost_cell", "field/lawn", "field/cell_light",
                        "field/cell_dark", "field/lane_end", "ui/lane_cover"})
    out.push_back(n);
  for (auto& k : kPlants) {
    out.push_back("cards/" + k);
    out.push_back("cards/" + k + "_lock");
    out.push_back("cards/" + k + "_selected");
    out.push_back("info/" + k);
  }
  for (int i = 0; i <= 6; ++i) out.push_back("items/item_" + std::to_string(i));
  for (int i = 0; i <= 3; ++i) out.push_back("items/gold_" + std::to_string(i));
  for (const char* n : {"ui/panel", "ui/button", "ui/button_round", "ui/bar_back", "ui/bar_fill",
                        "ui/sun_counter", "ui/card_back", "ui/slot", "ui/lock_overlay",
                        "ui/banner", "ui/icon_pause", "ui/icon_gold", "ui/icon_sun", "ui/check",
                        "ui/wave_marker"})
    out.push_back(n);
  return out;
}

// The sprite cache is static and looked up by name, so it is emptied after the root is set;
// otherwise a sprite left by an earlier test could answer for a file.
class ArtCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::Sprite::ClearCache();
  }
};

TEST_F(ArtCheck, EverySpriteParses) {
  size_t n = 0;
  for (auto& [rel, path] : Files("sprites")) {
    // Caught for each file, so one bad sprite doesn't hide the faults of the rest.
    try {
      const engine::Sprite s = engine::Sprite::Parse(ReadJson(path), "sprites/" + rel + ".json", rel);
      EXPECT_FALSE(s.triangles.empty()) << "sprites/" << rel << ".json draws nothing";
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    ++n;
  }
  // Guards against a loop that passes because it found hardly any files.
  EXPECT_GT(n, 100u);
}

TEST_F(ArtCheck, EveryFigureParsesAndItsSpritesResolve) {
  const auto sprites = Files("sprites");
  std::map<std::string, int> stems;
  // Counts files with the same last name part: fx/sun counts under sun. A slot that names a sprite
  // without a folder needs a count of exactly 1, since 2 would be ambiguous and 0 means no such
  // file.
  for (auto& [rel, path] : sprites) ++stems[fs::path(rel).filename().string()];
  for (auto& [rel, path] : Files("figures")) {
    const std::string file = "figures/" + rel + ".json";
    EXPECT_LT(fs::file_size(path), 30u * 1024) << file << " is too big";
    std::shared_ptr<const engine::Figure> f;
    try {
      f = ParseFigure(rel);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    for (auto& slot : f->slots)
      for (auto& att : slot.attachments) {
        const std::string where = file + ": slots." + slot.name + ".attachments." + att.name +
                                  ".sprite \"" + att.sprite + "\"";
        EXPECT_NE(engine::Sprite::TryLoad(att.sprite), nullptr) << where << " does not load";
        if (!IsSandbox(rel) && att.sprite.find('/') == std::string::npos) {
          EXPECT_EQ(stems[att.sprite], 1) << where << " must name exactly one sprite file";
        }
      }
    for (auto& a : f->animations)
      EXPECT_GT(a.duration, 0) << file << ": animations." << a.name << ".duration";
  }
}

TEST_F(ArtCheck, TheBattleFindsItsFiguresAndAnimations) {
  // Missing files and animations use ASSERT because what they stand for is read right after; the
  // length ranges use EXPECT, so several can be reported in one run.
  for (const Wanted& w : ContractFigures()) {
    const std::string file = "figures/" + w.figure + ".json";
    ASSERT_TRUE(fs::exists(Root() / file)) << file << " is missing";
    auto f = ParseFigure(w.figure);
    for (auto& name : w.animations) {
      const engine::FigureAnimation* a = f->FindAnimation(name);
      ASSERT_NE(a, nullptr) << file << ": animations." << name << " is missing";
      EXPECT_GT(a->duration, 0) << file << ": animations." << name << ".duration";
    }
    // Track lengths the battle times itself by.
    if (w.figure.rfind("plants/", 0) == 0 || w.figure == "cannon") {
      // FindAnimation can be used without a check here: the loop above has already required attack
      // and idle for these figures, and death for the others.
      const float attack = f->FindAnimation("attack")->duration;
      EXPECT_GE(attack, 0.5f) << file << ": animations.attack.duration";
      EXPECT_LE(attack, 0.9f) << file << ": animations.attack.duration";
      EXPECT_NEAR(f->FindAnimation("idle")->duration, 1.0f, 0.25f) << file << ": animations.idle";
    } else {
      EXPECT_GE(f->FindAnimation("death")->duration, 0.7f) << file << ": animations.death";
      EXPECT_LE(f->FindAnimation("death")->duration, 1.5f) << file << ": animations.death";
    }
    if (w.figure.rfind("monsters/", 0) == 0) {
      const float attack = f->FindAnimation("attack")->duration;
      EXPECT_GE(attack, 0.8f) << file << ": animations.attack.duration";
      EXPECT_LE(attack, 1.2f) << file << ": animations.attack.duration";
    }
    if (w.figure.rfind("bosses/", 0) == 0 || w.figure == "monsters/brute") {
      // The weapon counts as moved when the attack has a timeline for the weapon bone or for its
      // direct parent; a timeline further up the chain doesn't count.
      const int32_t weapon = f->FindBone("weapon");
      ASSERT_GE(weapon, 0) << file << ": bones has no \"weapon\"";
      bool swung = false;
      for (auto& tl : f->FindAnimation("attack")->boneTimelines)
        swung = swung || (tl.bone == weapon || f->bones[static_cast<size_t>(weapon)].parent == tl.bone);
      EXPECT_TRUE(swung) << file << ": animations.attack does not move the weapon";
    }
  }
  auto beetle = ParseFigure("monsters/shieldbeetle");
  const int32_t shield = beetle->FindSlot("shield");
  ASSERT_GE(shield, 0) << "figures/monsters/shieldbeetle.json: slots has no \"shield\"";
  const auto& slot = beetle->slots[static_cast<size_t>(shield)];
  for (const char* a : {"shield_0", "shield_1", "shield_2", "shield_3", "monster_0014_Layer-5"})
    EXPECT_GE(slot.FindAttachment(a), 0)
        << "figures/monsters/shieldbeetle.json: slots.shield.attachments." << a << " is missing";
  // Compares indexes: the attachment the slot starts with has to be this one.
  EXPECT_EQ(slot.attachment, slot.FindAttachment("monster_0014_Layer-5")) << "starts intact";
}

// Where a bone of a figure is at a time of one of its animations (figure space: feet at the
// origin, monsters facing -x).
engine::Vec2 BoneAt(const std::shared_ptr<const engine::Figure>& f, const std::string& bone,
                    const std::string& animation, float time) {
  // Builds a fresh skeleton and state on each call, so no pose carries over from an earlier
  // sample. With an empty animation name the state stays empty and the result is the rest
  // position. The bone has to exist in the figure.
  engine::Skeleton skeleton(f);
  engine::AnimationState state(f);
  if (!animation.empty()) {
    state.SetAnimation(0, animation, false);
    state.Update(time);
  }
  // The order counts: the setup pose is the base, Apply lays the animation over it, and only then
  // can world positions be worked out from the local ones.
  skeleton.SetToSetupPose();
  state.Apply(skeleton);
  skeleton.UpdateWorldTransform();
  return skeleton.FindBone(bone)->WorldPosition();
}

// The frontmost x a bone reaches while an animation plays.
float Reach(const std::shared_ptr<const engine::Figure>& f, const std::string& bone,
            const std::string& animation) {
  // Samples 61 moments, from the start to the full duration. Monsters face -x, so frontmost is the
  // smallest x, and best starts far behind. A peak that falls between two samples is only met
  // approximately.
  const float duration = f->FindAnimation(animation)->duration;
  float best = 1e9f;
  for (int i = 0; i <= 60; ++i)
    best = std::min(best, BoneAt(f, bone, animation, duration * static_cast<float>(i) / 60).x);
  return best;
}

// The weapon bones sit where the weapon hit boxes expect them, and the swings reach the plants.
TEST_F(ArtCheck, WeaponsRestAndReachWhereTheBattleNeedsThem) {
  std::vector<std::string> armed = {"monsters/brute"};
  for (auto& k : kBosses) armed.push_back("bosses/" + k);
  for (const std::string& name : armed) {
    const std::string file = "figures/" + name + ".json";
    auto f = ParseFigure(name);
    // Rest must lie 0.25 to 0.5 ahead of the feet and the attack must get to 0.75 or more, so the
    // swing moves the bone at least 0.25 forward. Being ahead is negative x, which turns the
    // comparisons around.
    const engine::Vec2 rest = BoneAt(f, "weapon", "", 0);
    EXPECT_GE(rest.x, -0.5f) << file << ": the weapon bone at rest is too far ahead";
    EXPECT_LE(rest.x, -0.25f) << file << ": the weapon bone at rest is not in front";
    EXPECT_GE(rest.y, 0.55f) << file << ": the weapon bone at rest is too low";
    EXPECT_LE(rest.y, 0.75f) << file << ": the weapon bone at rest is too high";
    EXPECT_LE(Reach(f, "weapon", "attack"), -0.75f) << file << ": animations.attack falls short";
    if (name == "bosses/thornking" || name == "bosses/duskblade") {
      EXPECT_LE(Reach(f, "weapon", "special"), -1.45f) << file << ": animations.special falls short";
    }
  }
  auto beetle = ParseFigure("monsters/shieldbeetle");
  const int32_t shield = beetle->FindSlot("shield");
  ASSERT_GE(shield, 0);
  // The slot holds the index of its bone while BoneAt wants a name, so the name is looked up
  // rather than assumed to match the slot's.
  const std::string& bone =
      beetle->bones[static_cast<size_t>(beetle->slots[static_cast<size_t>(shield)].bone)].name;
  // Accepts x from -0.44 to -0.32.
  EXPECT_NEAR(BoneAt(beetle, bone, "", 0).x, -0.38f, 0.06f)
      << "figures/monsters/shieldbeetle.json: the shield stands about 0.38 in front of the feet";
}

TEST_F(ArtCheck, TheBattleFindsItsSprites) {
  for (const std::string& name : ContractSprites()) {
    const fs::path p = Root() / "sprites" / (name + ".json");
    ASSERT_TRUE(fs::exists(p)) << "sprites/" << name << ".json is missing";
    const engine::Sprite s = engine::Sprite::Parse(ReadJson(p), "sprites/" + name + ".json", name);
    EXPECT_FALSE(s.triangles.empty()) << "sprites/" << name << ".json";
  }
}

// ---- contact sheets -------------------------------------------------------------------

constexpr float kHalfHeight = 3.0f;  // world units from the centre to the top of the sheet
// The design screen is 720 high and the camera shows 6 units, which gives 120 canvas pixels for a
// unit: a label at y 1.5 sits 180 above the centre.
constexpr float kPixelsPerUnit = 720 / (2 * kHalfHeight);

// A small scene with one camera and one canvas. World sprites and figures are placed in world
// units, and labels and images take the same units and convert them, so both kinds line up on the
// sheet.
struct Sheet {
  engine::World world;
  engine::GameObject* canvas = nullptr;

  explicit Sheet(engine::Color background) {
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = kHalfHeight;
    camera->backgroundColor = background;
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  void Label(const std::string& text, engine::Vec2 at, float size = 15) {
    auto* o = world.CreateObject("Label " + text, canvas);
    o->localPosition = {at.x * kPixelsPerUnit, at.y * kPixelsPerUnit, 0};
    o->AddComponent<engine::UIRect>()->size = {180, 24};
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->color = {0.98f, 0.97f, 0.9f, 1};
  }

  engine::SkeletonAnimation* Figure(const std::string& rel, engine::Vec2 at, int32_t order) {
    auto* o = world.CreateObject(rel);
    o->localPosition = {at.x, at.y, 0};
    auto* anim = o->AddComponent<engine::SkeletonAnimation>();
    anim->figure = LoadName("figures", rel);
    anim->sortingOrder = order;
    return anim;
  }

  void Sprite(const std::string& rel, engine::Vec2 at, float scale, int32_t order) {
    auto* o = this->world.CreateObject(rel);
    o->localPosition = {at.x, at.y, 0};
    o->localScale = {scale, scale};
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = LoadName("sprites", rel);
    sr->sortingOrder = order;
  }

  // The position is in world units but the size in canvas pixels.
  void Image(const std::string& rel, engine::Vec2 at, engine::Vec2 size) {
    auto* o = world.CreateObject(rel, canvas);
    o->localPosition = {at.x * kPixelsPerUnit, at.y * kPixelsPerUnit, 0};
    o->AddComponent<engine::UIRect>()->size = size;
    o->AddComponent<engine::Image>()->sprite = LoadName("sprites", rel);
  }

  // Draws the scene once offscreen and saves it. ASSERT leaves only this function, so a caller
  // goes on after a failure, with the test already marked failed.
  void Write(const fs::path& path) {
    std::string error;
    engine::OffscreenOptions options{1920, 1080, 2, {}};
    auto off = engine::SdlOffscreen::Create(options, error);
    ASSERT_TRUE(off) << error;
    off->Draw(engine::BuildDrawList(world), engine::Camera::main());
    // A bare file name has no parent folder to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    ASSERT_TRUE(off->Screenshot(path, error)) << error;
  }
};

// A strip of the battle's checkered lawn under a row of figures.
void Lawn(Sheet& sheet, float y, int cells) {
  const float cw = 0.75f;
  // Centres the strip on x 0. With 14 cells it is 10.5 wide, so the first centre is -5.25 + 0.375
  // = -4.875 and the last 4.875. Order -10 keeps the cells behind the figures.
  const float x0 = -cw * static_cast<float>(cells) / 2 + cw / 2;
  for (int i = 0; i < cells; ++i)
    sheet.Sprite(i % 2 ? "field/cell_dark" : "field/cell_light",
                 {x0 + cw * static_cast<float>(i), y + 0.2f}, 1, -10);
}

void WriteFigureSheet(const fs::path& path, const std::string& pose) {
  Sheet sheet({0.16f, 0.2f, 0.16f, 1});
  struct Entry {
    std::string rel;
    std::string label;
  };
  std::vector<std::vector<Entry>> rows(4);
  for (size_t i = 0; i < kPlants.size(); ++i)
    rows[i < 7 ? 0 : 1].push_back({"plants/" + kPlants[i], kPlants[i]});
  rows[1].push_back({"cannon", "cannon"});
  for (auto& k : kMonsters) rows[2].push_back({"monsters/" + k, k});
  for (auto& k : kBosses) rows[3].push_back({"bosses/" + k, k});
  const float feet[4] = {1.85f, 0.5f, -0.95f, -2.72f};
  const float pitch[4] = {1.4f, 1.4f, 1.5f, 1.95f};
  for (size_t r = 0; r < rows.size(); ++r) {
    Lawn(sheet, feet[r], 14);
    const float n = static_cast<float>(rows[r].size());
    for (size_t i = 0; i < rows[r].size(); ++i) {
      // Centres the row: seven plants at pitch 1.4 run from -3 * 1.4 = -4.2 to 4.2.
      const float x = (static_cast<float>(i) - (n - 1) / 2) * pitch[r];
      auto* anim = sheet.Figure(rows[r][i].rel, {x, feet[r]}, static_cast<int32_t>(r));
      std::string name = pose;
      // The moment is a fraction of the animation's length. It follows the pose asked for, even
      // when a figure lacks it and shows idle instead: a plant on the walk sheet stands at 0.25 of
      // its idle.
      float at = 0.3f;
      if (pose == "attack") at = 0.45f;
      if (pose == "walk") at = 0.25f;
      if (pose == "death") at = 0.55f;
      if (pose == "special") at = 0.5f;
      if (pose == "spent") at = 1.0f;
      if (!anim->skeleton().figure().FindAnimation(name)) name = "idle";
      // The animation must be set before Step moves it on. Looping is off, so spent at 1.0 stays
      // at its end rather than wrapping round to the start.
      anim->loop = false;
      anim->SetAnimationName(name);
      anim->Step(anim->GetAnimationLength(name) * at);
      sheet.Label(rows[r][i].label, {x, feet[r] - 0.13f});
    }
  }
  sheet.Write(path);
}

TEST_F(ArtCheck, ContactSheetWhenAsked) {
  const char* out = std::getenv("BW_WRITE_CONTACT_SHEET");
  // An empty variable counts as unset. Skipping keeps ordinary runs from rendering or writing
  // files.
  if (!out || !*out) GTEST_SKIP() << "set BW_WRITE_CONTACT_SHEET=<png> to render it";
  const fs::path path(out);
  WriteFigureSheet(path, "idle");
  const char* poses = std::getenv("BW_CONTACT_SHEET_POSES");
  if (poses && *poses)
    for (const char* pose : {"attack", "walk", "death", "special", "spent"}) {
      fs::path p = path;
      // For example, contact_sheet.png becomes contact_sheet_attack.png in the same folder.
      p.replace_filename(path.stem().string() + "_" + pose + ".png");
      WriteFigureSheet(p, pose);
    }
}

TEST_F(ArtCheck, SpriteSheetWhenAsked) {
  const char* out = std::getenv("BW_WRITE_SPRITE_SHEET");
  if (!out || !*out) GTEST_SKIP() << "set BW_WRITE_SPRITE_SHEET=<png> to render it";
  Sheet sheet({0.14f, 0.16f, 0.2f, 1});
  // World sprites, fitted into cells of a grid across the top half.
  std::vector<std::string> worldSprites;
  for (auto& k : kShotKinds) worldSprites.push_back("fx/shot_" + k);
  for (auto& k : kShotKinds) worldSprites.push_back("fx/burst_" + k);
  for (const char* n : {"fx/sun", "fx/sun_glow", "fx/gold", "fx/shield_bubble", "fx/ring",
                        "fx/power", "fx/speed", "fx/ghost_cell", "field/cell_light",
                        "field/cell_dark", "field/lane_end"})
    worldSprites.push_back(n);
  // Twelve cells of 0.86 are centred, with x from -4.73 to 4.73. Rows go down by 0.91 from 2.55,
  // so shots, bursts and the rest take y 2.55, 1.64 and 0.73.
  const float cell = 0.86f;
  const int perRow = 12;
  for (size_t i = 0; i < worldSprites.size(); ++i) {
    const float x = (static_cast<float>(i % perRow) - (perRow - 1) / 2.0f) * cell;
    const float y = 2.55f - static_cast<float>(i / perRow) * (cell + 0.05f);
    const engine::Sprite* s = engine::Sprite::TryLoad(LoadName("sprites", worldSprites[i]));
    if (!s) continue;
    // Shrinks to 0.7 of a cell on the longer side and never enlarges: with a longer side of 2 the
    // scale is 0.602 / 2 = 0.301.
    const float fit = std::min(1.0f, 0.7f * cell / std::max(s->size.x, s->size.y));
    const engine::Rect b = s->bounds();
    // Taking away the scaled centre of the bounds puts the picture itself in the middle of the
    // cell, even if its origin lies at an edge.
    sheet.Sprite(worldSprites[i], {x - (b.x + b.w / 2) * fit, y - (b.y + b.h / 2) * fit}, fit, 0);
  }
  sheet.Sprite("field/lawn", {-3.4f, 0.0f}, 0.2f, 0);
  sheet.Sprite("field/lane_end", {-1.85f, 0.0f}, 0.2f, 1);
  sheet.Sprite("ui/lane_cover", {2.4f, -0.1f}, 0.55f, 0);
  // UI sprites at their design sizes (halved), in rows.
  // The battle's cards: an icon over the card frame, as the card template lays them out.
  for (size_t i = 0; i < kPlants.size(); ++i) {
    const engine::Vec2 at{-4.9f + 0.82f * static_cast<float>(i), -1.0f};
    sheet.Image("ui/card_back", at, {92, 116});
    // Two cards show the locked and selected icons, so the sheet holds all three forms.
    const std::string icon = i == 10 ? "cards/" + kPlants[i] + "_lock"
                             : i == 11 ? "cards/" + kPlants[i] + "_selected"
                                       : "cards/" + kPlants[i];
    // Dividing by kPixelsPerUnit lifts the icon 10 canvas pixels above the middle of the card.
    sheet.Image(icon, {at.x, at.y + 10 / kPixelsPerUnit}, {76, 76});
  }
  std::vector<std::string> ui;
  ui.push_back("ui/slot");
  ui.push_back("ui/lock_overlay");
  for (int i = 0; i <= 6; ++i) ui.push_back("items/item_" + std::to_string(i));
  for (int i = 0; i <= 3; ++i) ui.push_back("items/gold_" + std::to_string(i));
  for (const char* n : {"ui/icon_pause", "ui/icon_gold", "ui/icon_sun", "ui/check", "ui/wave_marker",
                        "ui/button_round"})
    ui.push_back(n);
  // x is the left edge of the next picture and y the middle of its row. The view is 1280 / 120 =
  // 10.67 units wide, so limits of 5.2 either side leave a small margin.
  float x = -5.2f, y = -1.85f;
  for (auto& name : ui) {
    const engine::Sprite* s = engine::Sprite::TryLoad(LoadName("sprites", name));
    if (!s) continue;
    // At most three quarters of the design size and at most 80 pixels high: a height of 160 gives
    // 0.5, one of 40 stays at 0.75.
    const float scale = std::min(0.75f, 80.0f / s->size.y);
    const engine::Vec2 px{s->size.x * scale, s->size.y * scale};
    const float w = px.x / kPixelsPerUnit;
    if (x + w > 5.2f) {
      x = -5.2f;
      // 0.78 units is 93.6 pixels, more than the tallest picture, so rows don't touch.
      y -= 0.78f;
    }
    sheet.Image(name, {x + w / 2, y}, px);
    x += w + 0.08f;
  }
  sheet.Image("info/thornshot", {-4.6f, -2.55f}, {90, 90});
  sheet.Image("ui/panel", {-2.6f, -2.55f}, {300, 100});
  sheet.Image("ui/button", {-0.4f, -2.35f}, {160, 52});
  sheet.Image("ui/banner", {-0.4f, -2.8f}, {220, 46});
  sheet.Image("ui/bar_back", {1.8f, -2.35f}, {200, 24});
  // Same place and size as the bar back, to show the two together.
  sheet.Image("ui/bar_fill", {1.8f, -2.35f}, {200, 24});
  sheet.Image("ui/sun_counter", {1.8f, -2.75f}, {170, 54});
  sheet.Write(out);
}

}  // namespace
