#pragma once
// Named UI events (click, touch begin and end, added to and removed from the stage, focus,
// key, changed, disposed...). A listener keeps its callbacks in the order they were added and
// calls a snapshot of them, so a callback may add, remove or dispose anything meanwhile.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace ui {

class GObject;

struct EventContext {
  std::string type;
  GObject* sender = nullptr;     // whose listener is running
  GObject* initiator = nullptr;  // where the event started (the touched object for bubbling)
  engine::Vec2 position;         // root coordinates of the pointer, for touch events
  std::any data;                 // the list item of onClickItem, the key name of onKeyDown...
  bool isDefaultPrevented = false;
  bool propagationStopped = false;

  void StopPropagation() { propagationStopped = true; }
  void PreventDefault() { isDefaultPrevented = true; }
};

using EventCallback = std::function<void(EventContext&)>;

class EventListener {
 public:
  explicit EventListener(GObject* owner, std::string type)
      : owner_(owner), type_(std::move(type)) {}
  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  const std::string& type() const { return type_; }
  // Returns an id for Remove.
  uint32_t Add(EventCallback callback);
  // A parameterless callback (the common case of buttons).
  uint32_t Add(std::function<void()> callback);
  void Remove(uint32_t id);
  void Clear();
  bool isEmpty() const;
  int32_t count() const;

  // Calls every callback with a fresh context of this type; false when one stopped it.
  bool Call(std::any data = {});
  // Calls every callback with the given context (type and sender filled in).
  void Call(EventContext& context);

 private:
  struct Entry {
    uint32_t id;
    std::shared_ptr<EventCallback> callback;
  };
  GObject* owner_;
  std::string type_;
  std::vector<Entry> entries_;
  uint32_t nextId_ = 1;
};

}  // namespace ui
