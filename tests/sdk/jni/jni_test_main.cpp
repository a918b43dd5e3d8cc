// One JVM for the whole binary, started before the first test with the engine's Java classes and
// the stand-in of the native SDK on its class path.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/log.h"
#include "sdk/android/java_interop.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string error;
  if (!sdk::android::JavaVm::Start({BW_ENGINE_JAR, BW_STANDIN_JAR}, &error)) {
    std::fprintf(stderr, "cannot start the Java VM: %s\n", error.c_str());
    return 1;
  }
  engine::Debug::SetEchoToStderr(false);
  return RUN_ALL_TESTS();
}
