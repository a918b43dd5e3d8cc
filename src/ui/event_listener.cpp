/*
 * Keeps callbacks in the order they were added and calls them with a shared context. Ids come from
 * a rising counter, and Remove takes the id that Add returned. Callbacks may add or remove others
 * while a call is running.
 */
#include "ui/event_listener.h"

#include <algorithm>

namespace ui {

uint32_t EventListener::Add(EventCallback callback) {
  const uint32_t id = nextId_++;
  // Held by shared_ptr so the snapshot in Call keeps a callback alive even if it removes itself
  // while running.
  entries_.push_back({id, std::make_shared<EventCallback>(std::move(callback))});
  return id;
}

uint32_t EventListener::Add(std::function<void()> callback) {
  return Add(EventCallback([cb = std::move(callback)](EventContext&) { cb(); }));
}

void EventListener::Remove(uint32_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void EventListener::Clear() {
  entries_.clear();
}
bool EventListener::isEmpty() const {
  return entries_.empty();
}
int32_t EventListener::count() const {
  return static_cast<int32_t>(entries_.size());
}

bool EventListener::Call(std::any data) {
  EventContext c;
  c.initiator = owner_;
  c.data = std::move(data);
  Call(c);
  return !c.propagationStopped;
}

void EventListener::Call(EventContext& context) {
  if (entries_.empty()) return;
  context.type = type_;
  context.sender = owner_;
  // A snapshot: callbacks removed during the call still finish this round only when they
  // were not removed before their turn.
  const std::vector<Entry> snapshot = entries_;
  // Callbacks added during the round wait for the next call. Stopping propagation does not end
  // this loop; it only shows in the context afterwards.
  for (const Entry& e : snapshot) {
    const bool live =
        std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
    if (!live) continue;
    (*e.callback)(context);
  }
}

}  // namespace ui
