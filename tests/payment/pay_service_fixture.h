#pragma once
// The reward chain against our real service: the service (the service tests' harness, its
// clock on the device clock so the signed requests verify), the game's account client signed
// in over HTTP, the web pay manager with a grant that adds the gold to "PlayerGold_" as the
// item shop does, and the payment page's form posted to the service the way the page posts it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "account/dialogs/login_ui_manager.h"
#include "account/login_net_manager.h"
#include "account/net/envelope.h"
#include "account/password_vault.h"
#include "engine/http.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "engine/world.h"
#include "pay_client.h"
#include "payment/pay_claim_journal.h"
#include "payment/pay_manager.h"
#include "payment/web_pay_manager.h"
#include "payment/web_pay_util.h"
#include "service_harness.h"

namespace paytest {

inline constexpr const char* kGoldKey = "PlayerGold_";
inline constexpr int32_t kFirstGold = 1000;

// The item shop's grant: a gold pack adds its gold, written without a flush.
inline bool TestGrant(int32_t itemType, int32_t itemCount) {
  if (itemType < 1 || itemType > 11 || itemCount <= 0) return false;
  engine::PlayerPrefs::SetInt(kGoldKey,
                              engine::PlayerPrefs::GetInt(kGoldKey, kFirstGold) + itemCount);
  return true;
}

// The game's side: a world with the payment layer, its store in `dir`, the account client
// pointed at the service on `port`.
class PayClientSide {
 public:
  // With `external`, the frames are that world's (a test fixture's); else the client makes one.
  PayClientSide(const std::filesystem::path& dir, int port, engine::World* external = nullptr) {
    engine::Time::Reset();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir / "prefs.sqlite");
    UserLogin::PasswordVault::SetUseSecretService(false);
    UserLogin::PasswordVault::SetKeyFilePath(dir / "account_key.bin");
    UserLogin::LoginNetManager::SetServiceAddress("http://127.0.0.1:" + std::to_string(port));
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginUIManager::ResetForTests();
    payment::WebPayManager::grantReward = TestGrant;
    if (!external) own = std::make_unique<engine::World>();
    world = external ? external : own.get();
    manager = payment::WebPayManager::Instance();
  }
  ~PayClientSide() {
    payment::WebPayManager::grantReward = nullptr;
    payment::WebPayManager::checkpoint = nullptr;
    own.reset();
    engine::Http::Reset();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginNetManager::ClearServiceAddress();
    engine::PlayerPrefs::Close();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(1.0f / 60);
  }
  // Frames until the HTTP calls under way have finished (they run on the service's thread;
  // the pause only gives it the processor).
  bool StepUntilQuiet() {
    for (int i = 0; i < 8000; ++i) {
      Step(1);
      if (engine::Http::ActiveCount() == 0 && !manager->isRequesting && !manager->settlePending() &&
          !UserLogin::LoginNetManager::Instance().isRequesting)
        return true;
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return false;
  }
  template <class Pred>
  bool StepUntil(Pred pred) {
    for (int i = 0; i < 8000; ++i) {
      Step(1);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return false;
  }

  bool SignIn(const std::string& email, const std::string& password) {
    UserLogin::LoginUIManager::SetLastUserAccount(email);
    Net::LoginNetSendLogin login;
    login.email = email;
    login.password = password;
    bool answered = false;
    UserLogin::LoginNetManager::Instance().SendLogin(
        login, [&](const auto&) { answered = true; }, false);
    return StepUntil([&] { return answered; }) && StepUntilQuiet() &&
           UserLogin::LoginNetManager::Instance().isLogin();
  }

  // A link for a goods item, through the game's link call.
  std::string Link(int32_t goodsId) {
    const auto good = manager->GetGoodsItem(goodsId);
    if (!good) return "";
    payment::PaymentComponentData data;
    data.itemType = good->itemType;
    data.goods = good->rewardCount;
    data.priceTxt = payment::WebPayUtil::DecimalText(good->price);
    payment::PayConfigResp config;
    bool configured = false;
    payment::PayManager::GetPayConfig([&](bool ok, const payment::PayConfigResp& resp) {
      configured = ok;
      config = resp;
    });
    if (!StepUntil([&] { return configured; })) return "";
    std::string link;
    bool done = false;
    payment::PayManager::GetPayLink(data, data.priceTxt, "RECHARGE", "card", config,
                                    [&](bool ok, const payment::PayLinkResp& resp) {
                                      done = true;
                                      if (ok) link = resp.link;
                                    });
    StepUntil([&] { return done; });
    return link;
  }

  int32_t Gold() const { return engine::PlayerPrefs::GetInt(kGoldKey, kFirstGold); }

  std::unique_ptr<engine::World> own;
  engine::World* world = nullptr;
  payment::WebPayManager* manager = nullptr;
};

// The order and page key of a payment link.
inline service::PayLinkAnswer LinkParts(const std::string& link) {
  service::PayLinkAnswer a;
  a.link = link;
  a.code = link.empty() ? -1 : 200;
  auto param = [&](const std::string& name) {
    const auto at = link.find(name + "=");
    if (at == std::string::npos) return std::string();
    const auto start = at + name.size() + 1;
    return link.substr(start, link.find('&', start) - start);
  };
  a.orderId = param("order");
  a.ks = param("ks");
  return a;
}

// The service with its clock on the device clock (the signed requests carry the device time).
inline std::unique_ptr<service::ServiceHarness> StartPayService() {
  auto h = std::make_unique<service::ServiceHarness>("sqlite");
  h->Clock().Set(Net::NetEnvelope::LocalTimeStampMill());
  return h;
}

// Registers an account at the service (as the registration dialog would).
inline void RegisterAccount(service::ServiceHarness& h, const std::string& email,
                            const std::string& password) {
  Net::LoginNetSendRegister reg;
  reg.email = email;
  reg.password = password;
  reg.liveReq = "1";
  h.Call(Net::LoginNetType::Register, Net::Json(reg));
}

}  // namespace paytest
