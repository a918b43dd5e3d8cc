// From the payment page's confirmation to the gold on disk: the bundled service
// (bramble-services, started as the game starts it), one signed-in account, then for each of
// N orders: the game's link call, the sandbox payment (the page's form), and the timed part,
// RequestRewardList (what the page's "pay_confirm" calls) until the pack's gold is credited
// and flushed with the claim journal (list, journal flush, claim, credit flush). Frames are
// pumped every millisecond, so the figure is the chain itself; at 60 frames a second it
// arrives within the frame after. A plain program: run it from the repository root after a
// release build.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "account/login_net_manager.h"
#include "account/password_vault.h"
#include "app/embedded_service.h"
#include "engine/http.h"
#include "engine/prefs_store.h"
#include "engine/world.h"
#include "payment/pay_claim_journal.h"
#include "payment/pay_manager.h"
#include "payment/web_pay_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

// The condition is tested before each tick, so one that already holds returns true without
// ticking, and one met during the last sleep still wins over the 20-second deadline. False means
// the time ran out. Each pass hands the world 1/60 s but sleeps only about 1 ms, so game time runs
// ahead of the wall clock.
template <class Pred>
bool PumpUntil(engine::World& world, Pred pred) {
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (!pred()) {
    if (Clock::now() > end) return false;
    world.Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The default of 1000 must match the one main reads with: on a new store the first pack of 500
// then goes from 1000 to 1500 on both sides.
bool Grant(int32_t, int32_t count) {
  engine::PlayerPrefs::SetInt("PlayerGold_",
                              engine::PlayerPrefs::GetInt("PlayerGold_", 1000) + count);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number; raising it to 1 keeps ms non-empty for the
  // percentiles below.
  const int orders = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  char tmpl[] = "/tmp/bw-pay-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  engine::PlayerPrefs::Open(dir / "prefs.sqlite");
  UserLogin::PasswordVault::SetUseSecretService(false);
  UserLogin::PasswordVault::SetKeyFilePath(dir / "account_key.bin");
  app::EmbeddedService service;
  std::string error;
  if (!service.Start(dir, error)) {
    std::fprintf(stderr, "pay_confirm_bench: %s\n", error.c_str());
    return 1;
  }
  engine::World world;
  payment::WebPayManager::grantReward = Grant;
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  auto& account = UserLogin::LoginNetManager::Instance();
  Net::LoginNetSendRegister reg;
  reg.email = "bench-pay@bramble.test";
  reg.password = "Bench-pass-1";
  account.SendRegisterAccount(reg, nullptr);
  // This waits only for the request to end; whether the account is usable shows at the sign-in
  // check below.
  PumpUntil(world, [&] { return !account.isRequesting; });
  Net::LoginNetSendLogin login;
  login.email = reg.email;
  login.password = reg.password;
  account.SendLogin(login, nullptr, false);
  if (!PumpUntil(world, [&] {
        return account.isLogin() && !account.isRequesting && engine::Http::ActiveCount() == 0;
      })) {
    std::fprintf(stderr, "pay_confirm_bench: the sign-in did not complete\n");
    return 1;
  }
  // Work left from the sign-in has to finish first, or it would run into the first order.
  PumpUntil(world, [&] { return !pay->isRequesting && !pay->settlePending(); });

  std::vector<double> ms;
  payment::PayConfigResp config;
  bool configured = false;
  payment::PayManager::GetPayConfig([&](bool ok, const payment::PayConfigResp& r) {
    configured = ok;
    config = r;
  });
  PumpUntil(world, [&] { return configured; });
  for (int i = 0; i < orders; ++i) {
    payment::PaymentComponentData data;
    data.itemType = 3;
    data.goods = 500;
    std::string link;
    bool linked = false;
    payment::PayManager::GetPayLink(data, "9.99", "RECHARGE", "card", config,
                                    [&](bool ok, const payment::PayLinkResp& r) {
                                      // Set on failure too, so the wait ends; link then stays
                                      // empty and param returns empty strings.
                                      linked = true;
                                      if (ok) link = r.link;
                                    });
    PumpUntil(world, [&] { return linked; });
    // For a link ending in "order=A1&ks=9f", "order" gives "A1", cut at the &. "ks" has no & after
    // it, so the huge length is clamped by substr to the end, giving "9f". The first "name=" in
    // the text counts, so no earlier parameter may end in the same letters.
    auto param = [&](const std::string& name) {
      const auto at = link.find(name + "=");
      const auto start = at + name.size() + 1;
      return at == std::string::npos ? std::string()
                                     : link.substr(start, link.find('&', start) - start);
    };
    engine::HttpRequest form;
    form.method = "POST";
    form.url = UserLogin::LoginNetManager::URL() + "/hpay/sandbox/pay";
    form.headers = {{"Content-Type", "application/json"}};
    form.body =
        Net::Json{{"requestData",
                   {{"order", param("order")}, {"ks", param("ks")}, {"method", "sandbox_wallet"}}}}
            .dump();
    bool paid = false;
    // Any answer ends this wait; a refused payment shows up as an order that is not credited.
    engine::Http::Send(form, [&](const engine::HttpResponse&) { paid = true; });
    PumpUntil(world, [&] { return paid; });

    const int32_t before = engine::PlayerPrefs::GetInt("PlayerGold_", 1000);
    const auto t0 = Clock::now();
    pay->RequestRewardList();
    // The gold changes in memory before it is on disk, so the clock also waits for the flush and
    // for the manager to be idle.
    if (!PumpUntil(world, [&] {
          return engine::PlayerPrefs::GetInt("PlayerGold_", 1000) == before + 500 &&
                 !pay->isRequesting && !engine::PlayerPrefs::Store().HasUnflushedChanges();
        })) {
      std::fprintf(stderr, "pay_confirm_bench: order %d was not credited\n", i);
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    // Outside the timed part: leftover settling and requests drain here instead of slowing the
    // next order.
    PumpUntil(world, [&] { return !pay->settlePending() && engine::Http::ActiveCount() == 0; });
  }
  std::sort(ms.begin(), ms.end());
  // With 30 sorted times, 0.5 picks index 15, 0.9 index 27 and 0.99 index 29, which is also the
  // maximum. The min keeps q near 1 inside the vector.
  const auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
  };
  std::printf(
      "confirmation -> gold flushed, %d orders (ms): p50 %.1f, p90 %.1f, p99 %.1f, max %.1f\n",
      orders, at(0.5), at(0.9), at(0.99), ms.back());
  std::printf("journal left: %zu entries; gold %d\n", payment::PayClaimJournal::Entries().size(),
              engine::PlayerPrefs::GetInt("PlayerGold_", 1000));
  payment::WebPayManager::grantReward = nullptr;
  service.Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
