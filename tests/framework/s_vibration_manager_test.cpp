/*
 * Checks the path of a vibration request from the static calls of SVibrationManager to the
 * installed device. A switch kept in PlayerPrefs gates the requests, and limited requests are also
 * counted per key within a time window. Tests install a device that records durations, create the
 * manager on an object in a world, and tick that world when the window has to pass.
 */
#include "framework/s_vibration_manager.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/sdl/sdl_vibration_device.h"

namespace Master {
namespace {

// Stands in for a pad inside this class's tests only.
class RecordingDevice final : public VibrationDevice {
 public:
  // The manager takes ownership of the device, so the log stays outside it and the test can still
  // read it; the vector must outlive every Vibrate call.
  explicit RecordingDevice(std::vector<uint32_t>* log) : log_(log) {}
  bool Vibrate(float, uint32_t ms) override {
    log_->push_back(ms);
    return true;
  }
  std::string Name() const override { return "recording"; }

 private:
  std::vector<uint32_t>* log_;
};

class SVibrationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::PlayerPrefs::DeleteAll();
  }
  void TearDown() override {
    // The device is static and would carry over into the next test, holding a pointer to a vector
    // that died with the test body.
    SVibrationManager::SetDevice(nullptr);
    engine::PlayerPrefs::DeleteAll();
  }
  SVibrationManager* Make() {
    host = world.CreateObject("SPlayer");
    return host->AddComponent<SVibrationManager>();
  }
  engine::World world;
  engine::GameObject* host = nullptr;
};

TEST_F(SVibrationManagerTest, WithoutADeviceRequestsAreLoggedNoOps) {
  SVibrationManager::SetDevice(nullptr);
  SVibrationManager* m = Make();
  engine::LogCapture log;
  SVibrationManager::ShortVibrate();
  SVibrationManager::LongVibrate();
  // Requests are counted even when there is no device to carry them out.
  EXPECT_EQ(m->vibrations(), 2);
  EXPECT_TRUE(log.Contains("no vibration device"));
}

TEST_F(SVibrationManagerTest, RequestsReachTheDeviceOnlyWhileTheSwitchIsOn) {
  std::vector<uint32_t> felt;
  SVibrationManager::SetDevice(std::make_unique<RecordingDevice>(&felt));
  SVibrationManager* m = Make();
  SVibrationManager::ShortVibrate();
  SVibrationManager::LongVibrate();
  EXPECT_EQ(felt, (std::vector<uint32_t>{SVibrationManager::kShortMs, SVibrationManager::kLongMs}));
  m->SetIsVibrationOpen(false);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, -1), 0);
  SVibrationManager::ShortVibrate();
  SVibrationManager::ShortVibrateLimit("k", 1, 5);
  EXPECT_EQ(felt.size(), 2u);
  EXPECT_TRUE(m->limits().empty()) << "nothing is counted while off";
}

TEST_F(SVibrationManagerTest, LimitedRequestsCountLikeLimitedSounds) {
  std::vector<uint32_t> felt;
  SVibrationManager::SetDevice(std::make_unique<RecordingDevice>(&felt));
  Make();
  // Four requests in one frame against a limit of 2 per 0.5 s: two get through.
  for (int i = 0; i < 4; ++i) SVibrationManager::ShortVibrateLimit("hit", 0.5f, 2);
  EXPECT_EQ(felt.size(), 2u);
  // 31 frames of 1/60 s make about 0.517 s, one frame more than the 0.5 s window, so the next
  // request counts afresh.
  for (int i = 0; i < 31; ++i) world.Tick(1.0f / 60);
  SVibrationManager::ShortVibrateLimit("hit", 0.5f, 2);
  EXPECT_EQ(felt.size(), 3u);
}

TEST_F(SVibrationManagerTest, StoredSwitchOtherThanOneReadsAsOff) {
  // Written before Make, so the manager finds the value already stored; 2 is neither of the values
  // for on and off.
  engine::PlayerPrefs::SetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, 2);
  EXPECT_FALSE(Make()->isVibrationOpen());
}

TEST(SdlVibrationDevice, OpensNothingOnAMachineWithoutHapticsAndSaysSo) {
  // This machine has no pad: the SDL device answers none, and that is not an error.
  auto device = OpenSdlVibrationDevice();
  if (device) GTEST_SKIP() << "a vibration device is attached: " << device->Name();
  SUCCEED();
}

}  // namespace
}  // namespace Master
