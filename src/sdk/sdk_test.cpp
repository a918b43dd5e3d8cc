#include "sdk/sdk_test.h"

namespace sdk {

bool SdkTest::NeedLog = false;
bool SdkTest::TestMode = false;

bool SdkTest::IsNeedLog() {
  return NeedLog;
}

}  // namespace sdk
