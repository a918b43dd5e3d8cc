// The cost of one bridge command: through the facade and the dispatcher to the fixed proxy (the
// desktop game's path), and the same command through JNI to the Java stand-in of the native SDK
// (the Android bridge's path), in both directions. One JVM for the process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/content.h"
#include "engine/log.h"
#include "sdk/android/android_bridge.h"
#include "sdk/android/android_class.h"
#include "sdk/android/java_interop.h"
#include "sdk/bridge/fixed_android_proxy.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_action.h"
#include "sdk/sdk.h"

namespace {

using sdk::Sdk;
using sdk::android::AndroidJavaClass;
using sdk::android::Box;
using sdk::android::JavaObjectArray;
using sdk::bridge::Mgr;

void UseFixedProxy() { Mgr::ResetForTests(sdk::bridge::FixedAndroidProxy::Create()); }

bool UseJavaStandIn() {
  const AndroidJavaClass player(sdk::android::AndroidClass::kPlayerClass);
  const AndroidJavaClass standIn("bramblewatch.standin.NativeSdk");
  const AndroidJavaClass activity("bramblewatch.standin.StandInActivity");
  player.SetStatic("currentActivity",
                   activity.New(*sdk::android::UnboxString(standIn.GetStatic("DESCRIPTION"))));
  auto bridge = sdk::android::AndroidBridge::Create();
  if (!bridge) return false;
  Mgr::ResetForTests(std::move(bridge));
  standIn.CallStatic<void>("reset");
  standIn.CallStatic<void>("answer", std::string("networkOk"), Box(true));
  standIn.CallStatic<void>("answer", std::string("sysLanguageCode"), Box(std::string("en")));
  return true;
}

void BM_FixedProxyIs(benchmark::State& state) {
  UseFixedProxy();
  for (auto _ : state) benchmark::DoNotOptimize(Sdk::IsNetworkOk());
}
BENCHMARK(BM_FixedProxyIs);

void BM_FixedProxyGetString(benchmark::State& state) {
  UseFixedProxy();
  for (auto _ : state) benchmark::DoNotOptimize(Sdk::GetSysLanguageCode());
}
BENCHMARK(BM_FixedProxyGetString);

void BM_FixedProxyGetHeader(benchmark::State& state) {
  UseFixedProxy();
  for (auto _ : state) benchmark::DoNotOptimize(Sdk::GetHeader());
}
BENCHMARK(BM_FixedProxyGetHeader);

// The stand-in writes down every call it gets; its list is emptied every 100,000 calls, outside
// the timing.
void BM_JniIs(benchmark::State& state) {
  if (!UseJavaStandIn()) return state.SkipWithError("no bridge");
  int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sdk::IsNetworkOk());
    if (++n % 100000 == 0) {
      state.PauseTiming();
      sdk::android::AndroidJavaClass("bramblewatch.standin.NativeSdk").CallStatic<void>("reset");
      sdk::android::AndroidJavaClass("bramblewatch.standin.NativeSdk")
          .CallStatic<void>("answer", std::string("networkOk"), Box(true));
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_JniIs);

void BM_JniGetString(benchmark::State& state) {
  if (!UseJavaStandIn()) return state.SkipWithError("no bridge");
  int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sdk::GetSysLanguageCode());
    if (++n % 100000 == 0) {
      state.PauseTiming();
      UseJavaStandIn();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_JniGetString);

// The native side calling the game: C++ asks the stand-in to call onEvent on the callback
// object, which comes back through the proxy to the game's listener (a round trip).
void BM_JniEventRoundTrip(benchmark::State& state) {
  if (!UseJavaStandIn()) return state.SkipWithError("no bridge");
  int64_t heard = 0;
  Mgr::addAction(sdk::bridge::SdkAction::OnAction(
      [&heard](const std::string&, int32_t, const std::string&) { ++heard; }));
  const AndroidJavaClass standIn("bramblewatch.standin.NativeSdk");
  const JavaObjectArray args =
      JavaObjectArray::Of({Box(std::string("ad_onAdShow")), Box(int32_t{3}), Box(std::string(""))});
  const std::string method = "onEvent";
  for (auto _ : state) {
    standIn.CallStatic<sdk::android::JavaObject>("callGame", method, args);
  }
  state.counters["heard"] = static_cast<double>(heard);
}
BENCHMARK(BM_JniEventRoundTrip);

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::SetEchoToStderr(false);
  engine::Content::SetRoot(BW_CONTENT_DIR);
  std::string error;
  if (!sdk::android::JavaVm::Start({BW_ENGINE_JAR, BW_STANDIN_JAR}, &error)) {
    std::fprintf(stderr, "cannot start the Java VM: %s\n", error.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
