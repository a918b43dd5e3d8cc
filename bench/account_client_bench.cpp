// The account client's frame cost while account calls are in flight: the bundled service
// (bramble-services, started as the game starts it), ten accounts, then ten logins sent at
// once (argon2id-bound on the service) while frames are pumped as the game loop pumps them.
// Prints the frame times (Http::Update plus the manager's completions) and how long the
// ten calls took. A plain program: run it from the repository root after a release build.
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

namespace {

using Clock = std::chrono::steady_clock;

void PumpIdle(UserLogin::LoginNetManager& m) {
  while (m.isRequesting || engine::Http::ActiveCount() > 0) {
    engine::Http::Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/bw-account-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  engine::PlayerPrefs::Open(dir / "prefs.sqlite");
  UserLogin::PasswordVault::SetUseSecretService(false);
  UserLogin::PasswordVault::SetKeyFilePath(dir / "account_key.bin");
  app::EmbeddedService service;
  std::string error;
  const auto startAt = Clock::now();
  const bool started = service.Start(dir, error);
  const double startMs = std::chrono::duration<double, std::milli>(Clock::now() - startAt).count();
  if (!started) {
    std::fprintf(stderr, "account_client_bench: %s\n", error.c_str());
    return 1;
  }
  std::printf("bundled service listening after %.1f ms (first start: key set made too)\n", startMs);
  auto& m = UserLogin::LoginNetManager::Instance();
  constexpr int kCalls = 10;
  for (int i = 0; i < kCalls; ++i) {
    Net::LoginNetSendRegister r;
    r.email = "bench" + std::to_string(i) + "@bramble.test";
    r.password = "Bench-pass-" + std::to_string(i);
    m.SendRegisterAccount(r, nullptr);
    PumpIdle(m);
  }
  // Ten logins in flight at once, straight through the sender (the manager itself keeps to
  // one call at a time).
  int done = 0;
  const auto start = Clock::now();
  for (int i = 0; i < kCalls; ++i) {
    Net::LoginNetSendLogin r;
    r.email = "bench" + std::to_string(i) + "@bramble.test";
    r.password = "Bench-pass-" + std::to_string(i);
    m.DoSendRequest(UserLogin::LoginNetType::Login, Net::NetEnvelope::RequestDataToJson(&r),
                    [&](const std::optional<std::string>& a) { done += a.has_value() ? 1 : 0; }, true);
  }
  std::vector<double> frames;
  while (engine::Http::ActiveCount() > 0) {
    const auto f0 = Clock::now();
    engine::Http::Update();
    frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - f0).count());
    std::this_thread::sleep_until(f0 + std::chrono::microseconds(16667));  // a 60 Hz loop
  }
  const double first = frames.empty() ? 0 : frames.front();
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::sort(frames.begin(), frames.end());
  auto pct = [&](double p) { return frames[std::min(frames.size() - 1, static_cast<size_t>(p * frames.size()))]; };
  std::printf("calls in flight: %d, answered: %d, all done in %.1f ms over %zu frames\n", kCalls, done, total,
              frames.size());
  std::printf("frame cost of the HTTP pump (us): first frame %.1f; p50 %.1f, p99 %.1f, max %.1f\n", first, pct(0.5),
              pct(0.99), frames.back());
  service.Stop();
  engine::Http::Reset();
  UserLogin::LoginNetManager::ResetInstance();
  engine::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return done == kCalls ? 0 : 1;
}
