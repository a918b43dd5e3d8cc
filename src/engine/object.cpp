/*
 * Gives each Object a slot in a shared table and a serial number that is not reused. A Handle
 * resolves only while its generation matches the slot's, so the bump in the destructor is what
 * empties old handles. A separate index maps serials to slots for lookup by id.
 */
#include "engine/object.h"

#include <unordered_map>

namespace engine {
namespace {
int64_t g_nextSerial = 1;
size_t g_live = 0;
std::unordered_map<int64_t, uint32_t>& SerialIndex() {
  static std::unordered_map<int64_t, uint32_t> index;
  return index;
}
}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 reserved for "no object"
  return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

Object* HandleTable::FindBySerial(int64_t serial) {
  auto it = SerialIndex().find(serial);
  if (it == SerialIndex().end()) return nullptr;
  return Slots()[it->second].object;
}

size_t HandleTable::LiveCount() { return g_live; }

Object::Object() {
  auto& slots = HandleTable::Slots();
  auto& free = HandleTable::FreeList();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // Growing may move the storage, so the pointer and size that Resolve reads must be refreshed
    // here. Reusing a freed slot changes neither.
    HandleTable::table_ = slots.data();
    HandleTable::tableSize_ = static_cast<uint32_t>(slots.size());
  }
  slots[slot_].object = this;
  // A new slot starts at generation 1. Its second occupant gets 2, so a handle still holding 1
  // reads as empty.
  generation_ = slots[slot_].generation;
  serial_ = g_nextSerial++;
  SerialIndex().emplace(serial_, slot_);
  ++g_live;
}

Object::~Object() {
  auto& slot = HandleTable::Slots()[slot_];
  slot.object = nullptr;
  ++slot.generation;  // every outstanding handle to this slot now reads as empty
  HandleTable::FreeList().push_back(slot_);
  SerialIndex().erase(serial_);
  --g_live;
}

}  // namespace engine
