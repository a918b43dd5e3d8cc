// Crash safety of the purchase: the game (a child process running the payment layer against
// our service) is killed with SIGKILL at each point of the purchase, started again, and the
// gold counted: every paid order is credited exactly once, an order never paid credits
// nothing and charges nothing.
//
// The parent test starts the service and runs each phase as a fresh child process (this
// test binary again, filtered to PayCrashChild.Run, told its part by environment variables),
// so nothing of a killed run survives but what it flushed to its store.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "account/net/net_settings.h"
#include "app/game_app.h"
#include "engine/content.h"
#include "engine/scene_manager.h"
#include "engine/sdl/sdl_headless.h"
#include "framework/framework_seams.h"
#include "pay_service_fixture.h"
#include "payment/web_pay_setup.h"
#include "screens/shop.h"

extern char** environ;

namespace {

using paytest::PayClientSide;

constexpr const char* kCrashPassword = "garden42";
constexpr int32_t kCrashGoods = 2;  // 250 gold

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The page's payment form, posted to the service as the page posts it.
bool PayOnThePage(int port, const std::string& link) {
  const auto parts = paytest::LinkParts(link);
  const Net::Json form{{"requestData",
                        {{"order", parts.orderId},
                         {"ks", parts.ks},
                         {"method", "card"},
                         {"card", "4242424242424242"},
                         {"expiry", "12/30"},
                         {"cvc", "123"}}}};
  httplib::Client client("127.0.0.1", port);
  auto res = client.Post("/hpay/sandbox/pay", form.dump(), "application/json");
  return res && res->status == 200 &&
         Net::Json::parse(res->body, nullptr, false).value("code", -1) == 200;
}

[[noreturn]] void Die() {
  std::cout.flush();
  raise(SIGKILL);
  _exit(99);
}

// One phase of the game in a child process. "buy": sign in, open a link, pay on the page,
// then confirm (the page's "pay_confirm") and let the reward chain run, dying at the point
// named by BW_PAYCRASH_POINT. "restart": the next start of the game: boot, sign in, settle.
TEST(PayCrashChild, Run) {
  const std::string phase = Env("BW_PAYCRASH_PHASE");
  if (phase.empty()) GTEST_SKIP() << "a child phase of PayCrash; run by it";
  const std::filesystem::path dir = Env("BW_PAYCRASH_DIR");
  const int port = std::stoi(Env("BW_PAYCRASH_PORT"));
  const std::string point = Env("BW_PAYCRASH_POINT");
  std::string error;
  const auto settings = Net::NetSettings::Load(dir / "net_settings.json", &error);
  ASSERT_TRUE(settings) << error;
  Net::NetSettings::SetCurrent(*settings);

  if (phase == "restart") {
    // The game's own start: the loading scene's boot object starts the player, whose host
    // carries the web pay manager; it asks for the settlement, which runs once signed in.
    engine::ConfigureHeadless();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::SceneManager::Reset();
    app::GameApp::RegisterComponents();
    Master::InstallFrameworkSeams();
    payment::InstallWebPayHooks();
    engine::World world;
    PayClientSide game(dir, port, &world);
    screens::Shop::InstallPayGrant();
    engine::SceneManager::LoadSceneNow(world, "Loading");
    game.Step(2);
    ASSERT_NE(world.Find("SPlayer"), nullptr);
    ASSERT_TRUE(game.manager->settlePending());
    ASSERT_TRUE(game.SignIn(Env("BW_PAYCRASH_EMAIL"), kCrashPassword));
    ASSERT_TRUE(game.StepUntilQuiet());
    return;
  }
  PayClientSide game(dir, port);
  screens::Shop::InstallPayGrant();  // the item shop's grant, as in the game
  ASSERT_TRUE(game.SignIn(Env("BW_PAYCRASH_EMAIL"), kCrashPassword));
  if (point == "before_link") Die();
  const std::string link = game.Link(kCrashGoods);
  ASSERT_FALSE(link.empty());
  if (point == "link_unpaid") Die();
  ASSERT_TRUE(PayOnThePage(port, link));
  if (point == "after_page_confirms") Die();
  payment::WebPayManager::checkpoint = [&](std::string_view at) {
    if ((point == "after_reward_list" && at == "list_answered") ||
        (point == "claim_journaled" && at == "claim_journaled") ||
        (point == "after_claim_sent" && at == "claim_answered") ||
        (point == "after_claim_answer_before_flush" && at == "claim_credited_unflushed"))
      Die();
  };
  game.manager->RequestRewardList();
  ASSERT_TRUE(game.StepUntilQuiet());
}

class PayCrash : public ::testing::Test {
 protected:
  void SetUp() override { service = paytest::StartPayService(); }

  // Runs a phase; answers the child's wait status.
  int RunChild(const std::filesystem::path& dir, const std::string& phase, const std::string& point,
               const std::string& email) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("BW_PAYCRASH_PHASE=" + phase);
    env.push_back("BW_PAYCRASH_DIR=" + dir.string());
    env.push_back("BW_PAYCRASH_PORT=" + std::to_string(service->Port()));
    env.push_back("BW_PAYCRASH_POINT=" + point);
    env.push_back("BW_PAYCRASH_EMAIL=" + email);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=PayCrashChild.Run";
    std::string quiet = "--gtest_brief=1";
    char* argv[] = {self.data(), filter.data(), quiet.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
      // Only the child's own output matters to the reader of a failure.
      execve(self.c_str(), argv, envp.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  void WriteSettings(const std::filesystem::path& dir) {
    const Net::NetSettings& k = service->Keys().shared;
    std::ofstream(dir / "net_settings.json") << Net::Json{
        {"SIGN_KEY", k.signKey},
        {"PUBLIC_KEY_RSA_XML", k.publicKeyRsaXml},
        {"AES_KEY", k.aesKey},
        {"AES_INITVECTOR", k.aesInitVector}}.dump();
  }

  int32_t StoredGold(const std::filesystem::path& dir) {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir / "prefs.sqlite");
    const int32_t gold = engine::PlayerPrefs::GetInt(paytest::kGoldKey, paytest::kFirstGold);
    engine::PlayerPrefs::Close();
    return gold;
  }

  std::unique_ptr<service::ServiceHarness> service;
};

TEST_F(PayCrash, EveryKillPointCreditsEachPaidOrderOnce) {
  struct Row {
    const char* point;
    bool paid;  // the page took the money before the kill
  };
  const Row rows[] = {
      {"before_link", false},
      {"link_unpaid", false},
      {"after_page_confirms", true},
      {"after_reward_list", true},
      {"claim_journaled", true},
      {"after_claim_sent", true},
      {"after_claim_answer_before_flush", true},
      {"none", true},
  };
  std::cout << "kill point -> credits (gold added / 250), orders paid\n";
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.point);
    const std::filesystem::path dir = service->Dir() / ("crash_" + std::string(row.point));
    std::filesystem::create_directories(dir);
    WriteSettings(dir);
    const std::string email = "crash" + std::to_string(++n) + "@bramble.example";
    paytest::RegisterAccount(*service, email, kCrashPassword);

    const int bought = RunChild(dir, "buy", row.point, email);
    if (std::string(row.point) == "none") {
      ASSERT_TRUE(WIFEXITED(bought) && WEXITSTATUS(bought) == 0) << bought;
    } else {
      ASSERT_TRUE(WIFSIGNALED(bought) && WTERMSIG(bought) == SIGKILL)
          << "the child was not killed: " << bought;
    }
    // Started again twice: the first start settles, the second finds nothing left.
    for (int start = 0; start < 2; ++start) {
      const int restarted = RunChild(dir, "restart", row.point, email);
      ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0) << restarted;
    }
    const int32_t credits = (StoredGold(dir) - paytest::kFirstGold) / 250;
    std::cout << "  " << row.point << " -> " << credits << ", paid " << (row.paid ? 1 : 0) << "\n";
    EXPECT_EQ(StoredGold(dir), paytest::kFirstGold + (row.paid ? 250 : 0));
    EXPECT_EQ(credits, row.paid ? 1 : 0);
  }
}

}  // namespace
