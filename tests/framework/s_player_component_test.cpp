// The host component's web-time probe against a real server on a loopback port. Frames are
// ticked by hand; each yields a moment so the server threads can answer.
#include <gtest/gtest.h>

#include <thread>

#include "../engine/http_test_server.h"
#include "engine/content.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "framework/s_player_component.h"
#include "framework/s_player_seams.h"
#include "framework/util.h"
#include "player_fixture.h"
#include "sdk/loom.h"
#include "sdk/sdk_test.h"

namespace {

using Master::SPlayer;
using Master::SPlayerComponent;

class SPlayerComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playertest::ResetAll();
    world = std::make_unique<engine::World>();
    SPlayer::useNetworkTime = false;  // only the probe sets the time here
    SPlayer::instance().CheckInit();
    host = SPlayer::instance().component();
    ASSERT_NE(host, nullptr);
    Master::Util::IsLog = true;  // the probe's lines pass both log gates
    sdk::SdkTest::NeedLog = true;
  }
  void TearDown() override {
    Master::Util::IsLog = false;
    sdk::SdkTest::NeedLog = false;
    world.reset();
    playertest::ResetAll();
  }
  // Ticks until the probe is over (or the frame budget is spent).
  int RunProbe() {
    int frames = 0;
    world->Tick(1.0f / 60);
    while (host->_isRequesting && frames < 20000) {
      world->Tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      ++frames;
    }
    return frames;
  }

  bwtest::HttpTestServer server;
  playertest::ScratchDataDir dataDir;
  std::unique_ptr<engine::World> world;
  SPlayerComponent* host = nullptr;
};

TEST_F(SPlayerComponentTest, FirstAddressWithADateSetsTheTimeAndMovesToTheFront) {
  const int64_t t = 1700000000;
  const std::string refused = bwtest::HttpTestServer::RefusedUrl();
  const std::string good = server.Url("/date/" + std::to_string(t));
  host->_timeUrlList = {refused, server.Url("/500"), server.Url("/nodate"), good, server.Url("/ok")};
  engine::LogCapture log;
  host->StartSendTimeRequest();
  host->StartSendTimeRequest();  // already under way
  RunProbe();
  EXPECT_FALSE(host->_isRequesting);
  EXPECT_EQ(SPlayer::curTime(), t);
  EXPECT_TRUE(SPlayer::isTimeOk());
  EXPECT_EQ(host->_timeUrlList.front(), good);
  EXPECT_EQ(host->_timeUrlList.size(), 5u);
  EXPECT_EQ(server.requests(), 3);  // 500, no date, the date; /ok was never asked
  EXPECT_TRUE(log.Contains("RequestWebTime->Web Time Start Request"));
  EXPECT_TRUE(log.Contains("RequestWebTime->Web Time Is Requesting Return!!! "));
  EXPECT_TRUE(log.Contains("RequestWebTime->Failed:" + refused));
  EXPECT_TRUE(log.Contains("RequestWebTime->Successful:" + good + ", timeStamp:1700000000"));
  EXPECT_TRUE(log.Contains("Failed:" + server.Url("/nodate") + ", error:no Date header"));
  EXPECT_TRUE(log.Contains("Failed:" + server.Url("/500") + ", error:HTTP 500"));

  // The next probe starts with the address that answered.
  host->StartSendTimeRequest();
  RunProbe();
  EXPECT_EQ(server.requests(), 4);
}

// Unreachable addresses fail fast: the probe gives up after the list, and the frames go on.
TEST_F(SPlayerComponentTest, UnreachableAddressesEndTheProbeQuickly) {
  host->_timeUrlList = {bwtest::HttpTestServer::RefusedUrl(), bwtest::HttpTestServer::RefusedUrl(),
                        "http://bad host/"};
  host->StartSendTimeRequest();
  const int frames = RunProbe();
  EXPECT_FALSE(host->_isRequesting);
  EXPECT_LT(frames, 2000);
  EXPECT_EQ(SPlayer::curTime(), 0);
}

TEST_F(SPlayerComponentTest, EmptyListEndsAtOnce) {
  host->_timeUrlList.clear();
  host->StartSendTimeRequest();
  world->Tick(1.0f / 60);
  EXPECT_FALSE(host->_isRequesting);
}

TEST_F(SPlayerComponentTest, ShippedSettingHasNoPublicAddresses) {
  engine::Content::SetRoot(BW_CONTENT_DIR);
  for (const std::string& url : SPlayerComponent::LoadTimeUrlSetting())
    EXPECT_TRUE(url.starts_with("http://127.") || url.starts_with("http://localhost")) << url;
}

}  // namespace
