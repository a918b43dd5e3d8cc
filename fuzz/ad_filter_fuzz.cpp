// The SDK ad filters' records in the preference store ("AdFilter_Count__", "AdFilter_First__"
// as integers, "AdFilter_Time__" as decimal milliseconds): whatever a record holds, each filter
// answers and goes on counting. Input: two 32-bit integers, then the time record's text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "sdk/ad/ad_filters.h"
#include "sdk/ad/ad_position.h"

namespace {

class FuzzAdPosition : public sdk::ad::AdPosition {
 public:
  FuzzAdPosition() : AdPosition("fuzz", 1) {}
  std::string LogTag() const override { return "[Fuzz]"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Debug::SetEchoToStderr(false);
  if (size < 8) return 0;
  int32_t count = 0, first = 0;
  std::memcpy(&count, data, 4);
  std::memcpy(&first, data + 4, 4);
  const std::string time(reinterpret_cast<const char*>(data + 8), size - 8);
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::SetInt("AdFilter_Count__fuzz", count);
  engine::PlayerPrefs::SetInt("AdFilter_First__fuzz", first);
  engine::PlayerPrefs::SetString("AdFilter_Time__fuzz", time);
  sdk::ad::AdFilterTime::SetClockForTests([] { return int64_t{1798000000000}; });
  static FuzzAdPosition position;
  sdk::ad::AdFilterCount byCount("fuzz", "", 3, true);
  sdk::ad::AdFilterFirstNoShow byFirst("fuzz", "", 2, true);
  sdk::ad::AdFilterTime byTime("fuzz", "", 30, true);
  for (int i = 0; i < 2; ++i) {
    (void)byCount.Filter(position);
    (void)byFirst.Filter(position);
    (void)byTime.Filter(position);
  }
  return 0;
}
