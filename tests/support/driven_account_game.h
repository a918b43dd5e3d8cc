#pragma once
// A driven game against our real account service: a fresh game on the home screen, its store,
// remembered-password key and account client pointed at a service the test starts on a free
// local port, the account dialogs installed, and everything reset again after the test.
// A subclass says how its service starts and stops and adds its own installs and resets.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "account/dialogs/login_net_manager_client.h"
#include "account/dialogs/login_ui_manager.h"
#include "account/login_net_manager.h"
#include "account/net/rsa_helper.h"
#include "account/password_vault.h"
#include "app/game_app.h"
#include "driven_game.h"
#include "fresh_game.h"
#include "engine/content.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/keyboard.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/render_screen.h"
#include "engine/scene_manager.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/time.h"
#include "framework/login_big_tips.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_top_ui_layer.h"
#include "service/account_service.h"
#include "service/service_clock.h"
#include "service/service_server.h"
#include "ui/groot.h"
#include "ui/gtween.h"

namespace drivetest {

// What an account service of a test is made with: its keys and where under the work folder
// it keeps its store and outbox.
struct AccountServiceSetup {
  int rsaBits = 512;
  std::string signKey;
  std::string aesKey;
  std::string aesInitVector;
  std::filesystem::path subdir;                    // under the work folder; empty: the folder itself
  std::function<void(const std::string&)> log;     // the service's log lines; none when empty
};

class DrivenAccountGame : public DrivenGame {
 protected:
  void SetUp() override {
    MakeWorkDir();
    StartService();
    if (HasFatalFailure()) return;  // no service: nothing to drive the game against
    engine::ConfigureHeadless();
    testsupport::StartLikeANewGame();
    engine::Screen::Reset();
    engine::Keyboard::Reset();
    engine::Random::Seed(engine::RandomGenerator::kDefaultSeed);
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::STopUILayer::s_instance.reset();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::SDialogManager::ResetInstance();
    ResetExtras();
    UserLogin::PasswordVault::SetUseSecretService(false);
    UserLogin::PasswordVault::SetKeyFilePath(ClientDir() / "account_key.bin");
    UserLogin::LoginNetManager::SetServiceAddress("http://127.0.0.1:" + std::to_string(port));
    OpenClient();
    UserLogin::InstallAccountDialogs();
    InstallExtras();
    StartDriver(2, DrawsScreenshots());
  }
  void TearDown() override {
    driver.reset();
    StopService();
    engine::Http::Reset();
    UserLogin::LoginUiHooks::Clear();
    UserLogin::LoginUIManager::ResetForTests();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginNetManager::ClearServiceAddress();
    Master::SDialogManager::ResetInstance();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::STopUILayer::s_instance.reset();
    ResetExtras();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    engine::PlayerPrefs::Close();
    UserLogin::PasswordVault::Reset();
    CleanUpExtras();
    RemoveWorkDir();
  }

  // --- What a subclass says or adds ---

  // The test's folder (`dir`): a new one under /tmp named after the test by default.
  virtual void MakeWorkDir() {
    std::string tmpl = "/tmp/" + WorkDirName() + "-XXXXXX";
    dir = mkdtemp(tmpl.data());
  }
  virtual std::string WorkDirName() const { return "bw-driven-game"; }
  virtual void RemoveWorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Starts the service and sets `port`; most tests call StartAccountService.
  virtual void StartService() = 0;
  virtual void StopService() { StopAccountService(); }
  // Where the game side keeps its store and remembered-password key.
  virtual std::filesystem::path ClientDir() const { return dir / "client"; }
  // The game side as a start of the game opens it: an empty store, a new account client.
  virtual void OpenClient() {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(ClientDir() / "prefs.sqlite");
    engine::PlayerPrefs::DeleteAll();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginUIManager::ResetForTests();
  }
  // The test's own singletons, reset before the game side opens and again after the test.
  virtual void ResetExtras() {}
  // Dialogs and hooks beyond the account dialogs, installed before the home screen loads.
  virtual void InstallExtras() {}
  // The last of the clean-up, before the work folder goes.
  virtual void CleanUpExtras() {}
  // Whether the driver's screenshots draw the world (off: nothing drawn, no file written).
  virtual bool DrawsScreenshots() const { return true; }

  // --- The account service ---

  void StartAccountService(const AccountServiceSetup& setup) {
    const auto pair = Net::RSAHelper::Generate(setup.rsaBits);
    keys.shared.signKey = setup.signKey;
    keys.shared.publicKeyRsaXml = pair.publicKeyXml;
    keys.shared.aesKey = setup.aesKey;
    keys.shared.aesInitVector = setup.aesInitVector;
    keys.privateKeyPem = pair.privateKeyPem;
    Net::NetSettings::SetCurrent(keys.shared);
    const std::filesystem::path serviceDir = setup.subdir.empty() ? dir : dir / setup.subdir;
    outbox = std::make_shared<service::Outbox>(serviceDir / "outbox");
    accounts = std::make_unique<service::AccountService>(
        std::make_unique<service::AccountStore>(
            service::OpenSqliteDb((serviceDir / "accounts.sqlite").string())),
        outbox, keys, std::make_shared<service::SystemServiceClock>());
    if (setup.log) accounts->SetLog(setup.log);
    server = std::make_unique<service::ServiceServer>(
        *accounts, service::ServerOptions{"127.0.0.1", 0, "", ""});
    port = server->Bind();
    ASSERT_GT(port, 0);
    serverThread = std::thread([this] { server->Run(); });
  }
  void StopAccountService() {
    if (!server) return;
    server->Stop();
    serverThread.join();
    server.reset();
  }

  std::filesystem::path dir;
  service::ServiceKeys keys;
  std::shared_ptr<service::Outbox> outbox;
  std::unique_ptr<service::AccountService> accounts;
  std::unique_ptr<service::ServiceServer> server;
  std::thread serverThread;
  int port = 0;
};

}  // namespace drivetest
