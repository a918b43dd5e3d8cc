/*
 * Checks how the sounds folder is chosen and how clip names turn into paths inside it. The
 * environment variable and the folder set by SetSoundsDir are shared by the whole process, so each
 * test holds an EnvGuard that fixes the variable first and resets both when it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/sounds_dir.h"

namespace {

// Sets or clears the override variable for one test, and puts the old value back.
class EnvGuard {
 public:
  explicit EnvGuard(const char* value) {
    // Copied into a string because setenv may invalidate getenv's pointer. An empty optional means
    // the variable was unset, which differs from set but empty.
    if (const char* old = std::getenv(engine::kSoundsEnvVar)) old_ = old;
    if (value)
      ::setenv(engine::kSoundsEnvVar, value, 1);
    else
      ::unsetenv(engine::kSoundsEnvVar);
  }
  ~EnvGuard() {
    if (old_)
      ::setenv(engine::kSoundsEnvVar, old_->c_str(), 1);
    else
      ::unsetenv(engine::kSoundsEnvVar);
    engine::SetSoundsDir({});
  }

 private:
  std::optional<std::string> old_;
};

}  // namespace

TEST(SoundsDir, TheEnvironmentWinsOverTheFallback) {
  EnvGuard env("/opt/bw/sounds");
  EXPECT_EQ(engine::LocateSoundsDir("/build/sounds"), "/opt/bw/sounds");
}

TEST(SoundsDir, WithoutAnythingElseTheFallbackIsUsed) {
  EnvGuard env("");  // empty counts as unset
  // The test binary has no "sounds" folder beside it.
  EXPECT_EQ(engine::LocateSoundsDir("/build/sounds"), "/build/sounds");
}

TEST(SoundsDir, SetReplacesTheFolderAndEmptyRestoresTheDefault) {
  EnvGuard env("/from/env");
  engine::SetSoundsDir("/chosen");
  EXPECT_EQ(engine::SoundsDir(), "/chosen");
  engine::SetSoundsDir({});
  EXPECT_EQ(engine::SoundsDir(), "/from/env");
}

TEST(SoundsDir, ClipPathsAreFilesInTheFolder) {
  EnvGuard env(nullptr);
  engine::SetSoundsDir("/chosen");
  std::string error;
  EXPECT_EQ(engine::SoundClipPath("shot_ice", error),
            std::filesystem::path("/chosen/shot_ice.wav"));
  for (const char* bad : {"", "../x", "a/b", ".hidden", "a b", "clip\n"}) {
    // Cleared each round, so a message left by the previous name can't pass for this one's.
    error.clear();
    EXPECT_FALSE(engine::SoundClipPath(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}
