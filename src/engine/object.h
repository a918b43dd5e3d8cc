#pragma once
// Base of everything the scene holds (objects and components): a slot in the process-wide
// handle table, so that weak handles can tell cheaply whether the thing still exists.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t SlotIndex() const { return slot_; }
  uint32_t SlotGeneration() const { return generation_; }
  // Unique for the process lifetime and increasing in creation order; the driver's "id".
  int64_t GetInstanceID() const { return serial_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  int64_t serial_ = 0;
};

// The generation-checked table behind handles. Slot 0 is never used, so a zero handle is
// always empty. Freed slots are reused with a bumped generation.
class HandleTable {
 public:
  // Inline: every handle read in a frame comes here (tens of thousands a frame in a full
  // battle). Slot 0 holds no object, and a null handle's generation 0 matches no slot.
  static Object* Resolve(uint32_t index, uint32_t generation) {
    if (index >= tableSize_) return nullptr;
    const Slot& s = table_[index];
    return s.generation == generation ? s.object : nullptr;
  }
  static Object* FindBySerial(int64_t serial);
  static size_t LiveCount();

 private:
  friend class Object;
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
  // The slots' storage as Resolve reads it, refreshed whenever the table grows. Plain
  // constant-initialised values, so reads need no guard of a function-local static.
  static inline const Slot* table_ = nullptr;
  static inline uint32_t tableSize_ = 0;
};

// A weak reference to an object or component. Reads as empty once its target is destroyed
// (after the end of the frame the destruction was asked in), never dangling.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit like a pointer, on purpose
    if (target) {
      const Object* o = target;
      index_ = o->SlotIndex();
      generation_ = o->SlotGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    Object* o = HandleTable::Resolve(index_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { index_ = generation_ = 0; }
  bool IsNull() const { return index_ == 0; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
