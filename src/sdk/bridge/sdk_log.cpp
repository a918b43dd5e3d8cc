/*
 * Gates log lines on the need-log flag and passes finished ones to the engine log.
 */
#include "sdk/bridge/sdk_log.h"

#include "sdk/sdk_test.h"

namespace sdk::bridge {

bool SdkLog::IsOn(bool isForceLog) {
  return isForceLog || SdkTest::NeedLog;
}

void SdkLog::WriteLine(engine::LogLevel level, std::string_view line) {
  engine::Debug::Write(level, line);
}

}  // namespace sdk::bridge
