// The five authored tables (content/tables): one input is read as each of them.
#include <cstddef>
#include <cstdint>

#include "battle/game_data.h"
#include "content_fuzz.h"

namespace {
template <class T>
void Read() {
  try {
    (void)battle::GameData::LoadTable<T>(fuzz::kName);
  } catch (const engine::ContentError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::PlaceInput("tables", data, size);
  Read<battle::DataLevel>();
  Read<battle::DataMonter>();
  Read<battle::DataPlants>();
  Read<battle::DataShop>();
  Read<battle::MutilLangue>();
  return 0;
}
