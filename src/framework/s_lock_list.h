#pragma once
// SLockList<K,V>: an event table. Callbacks are grouped by event type and by owner key,
// so an owner can drop all its registrations with one call, and an event can be delivered while
// callbacks add or remove registrations. Main thread only; the lock flags are re-entrancy guards
// against changes from inside callbacks, not thread locks.
//
// - K maps to a small non-negative index through SLockListIndex<K>: integers and enumerations by
//   value; specialise SLockListIndex for other key types.
// - V is a callback type whose empty value V{} means "no callback" (std::function and the like).
// - The owner key is the owner's address (ObjKey, usually `this`).
//
// Lifetimes: event lists, nodes and callbacks are shared. A node unlinked by Remove keeps its
// `next`, and a walk holds the node it stands on and the callback it is running, so removing
// registrations (the running one included) from inside a callback is safe. An IterList walk needs
// nothing of the table itself, so a callback may even destroy the table during it; `Call` goes on
// using the table after its walk, so the table must outlive a `Call`.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Master {

using ObjKey = const void*;

template <class K, class Enable = void>
struct SLockListIndex;

template <class K>
struct SLockListIndex<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>> {
  // May be negative or huge; SLockList treats those as outside the table.
  static int64_t Of(K key) { return static_cast<int64_t>(key); }
};

template <class K, class V>
class SLockList {
 public:
  struct EventNode {
    std::shared_ptr<EventNode> next;
    EventNode* prev = nullptr;
    K eventType{};
    std::shared_ptr<V> callback;  // cleared (null) once the owner is removed
    ObjKey objKey = nullptr;
  };

  struct EventLinkList {
    std::shared_ptr<EventNode> head;
    EventNode* tail = nullptr;
    int32_t count = 0;
    bool isLock = false;
  };

  struct DelayEventNode {
    K eventType{};
    std::function<void(const V&)> action;
  };

  // A walk over one event list: visits, in registration order, the callbacks that are still set.
  // Creating it locks the list; walking it to the end unlocks it. A walk abandoned before the end
  // (an exception in a callback) leaves the list locked. Nodes appended during the walk are
  // visited when the walk has not yet passed the old tail. Usable with range-for:
  //   for (const V& callback : table[eventType]) callback();
  class IterList {
   public:
    IterList() = default;  // the empty walk
    explicit IterList(std::shared_ptr<EventLinkList> owner) : _owner(std::move(owner)) {
      _owner->isLock = true;
      _node = _owner->head;
    }

    // Advances to the next set callback; false (and the list unlocked) at the end.
    bool MoveNext() {
      _current = nullptr;
      _currentCallback = nullptr;
      if (!_owner) return false;
      while (_node && !_node->callback) _node = _node->next;
      if (!_node) {
        _owner->isLock = false;
        _owner = nullptr;
        return false;
      }
      _current = _node;
      _currentCallback = _node->callback;  // stays alive while it runs, even if removed
      _node = _node->next;
      return true;
    }
    const V& Current() const { return *_currentCallback; }

    struct Sentinel {};
    class Iterator {
     public:
      explicit Iterator(IterList* walk) : _walk(walk) {}
      const V& operator*() const { return _walk->Current(); }
      Iterator& operator++() {
        _walk->MoveNext();
        return *this;
      }
      bool operator!=(Sentinel) const { return _walk->_currentCallback != nullptr; }
      bool operator==(Sentinel s) const { return !(*this != s); }

     private:
      IterList* _walk;
    };
    Iterator begin() {
      MoveNext();
      return Iterator(this);
    }
    Sentinel end() const { return {}; }

   private:
    std::shared_ptr<EventLinkList> _owner;
    std::shared_ptr<EventNode> _node;     // the next node to visit
    std::shared_ptr<EventNode> _current;  // the node of the current callback
    std::shared_ptr<V> _currentCallback;
  };

  SLockList() = default;
  ~SLockList();
  SLockList(const SLockList&) = delete;
  SLockList& operator=(const SLockList&) = delete;

  // Appends callback to the event's list and to the owner's registrations. An event type whose
  // index is negative or beyond 2^20 throws std::out_of_range.
  void Add(ObjKey objKey, K eventType, V callback);
  // Unlinks every registration of the owner (clearing its callback and owner key) and forgets
  // the owner.
  void Remove(ObjKey objKey);
  // A walk over the event's callbacks; empty when the index is outside the table.
  IterList operator[](K eventType);
  // Runs action(callback) for every set callback of the event, in registration order. While the
  // event's list is locked (a walk of it is running) the call is queued and runs after that walk.
  void Call(K eventType, std::function<void(const V&)> action);

  // The event lists by index, the owners' registrations and the queued calls.
  std::vector<std::shared_ptr<EventLinkList>> _callbackLinkList;
  std::unordered_map<ObjKey, std::vector<std::shared_ptr<EventNode>>> _items;
  std::deque<DelayEventNode> _delayEventList;

 private:
  static constexpr int64_t kMaxIndex = int64_t{1} << 20;

  EventLinkList* ListOf(K eventType) const;
  void DrainDelayed();
};

// ---- implementation ----

template <class K, class V>
SLockList<K, V>::~SLockList() {
  // Free each list front to back rather than through a deep chain of destructors. A node held
  // elsewhere too (by a running walk) is left to its holder, with the rest of its chain.
  _items.clear();
  for (auto& list : _callbackLinkList) {
    std::shared_ptr<EventNode> node = std::move(list->head);
    list->tail = nullptr;
    while (node && node.use_count() == 1) {
      std::shared_ptr<EventNode> next = std::move(node->next);
      node = std::move(next);
    }
  }
}

template <class K, class V>
typename SLockList<K, V>::EventLinkList* SLockList<K, V>::ListOf(K eventType) const {
  const int64_t index = SLockListIndex<K>::Of(eventType);
  if (index < 0 || index >= static_cast<int64_t>(_callbackLinkList.size())) return nullptr;
  return _callbackLinkList[static_cast<size_t>(index)].get();
}

template <class K, class V>
void SLockList<K, V>::Add(ObjKey objKey, K eventType, V callback) {
  const int64_t index = SLockListIndex<K>::Of(eventType);
  if (index < 0 || index >= kMaxIndex)
    throw std::out_of_range("SLockList::Add: event index " + std::to_string(index));
  while (static_cast<int64_t>(_callbackLinkList.size()) <= index)
    _callbackLinkList.push_back(std::make_shared<EventLinkList>());
  EventLinkList& list = *_callbackLinkList[static_cast<size_t>(index)];

  auto node = std::make_shared<EventNode>();
  node->eventType = eventType;
  node->callback = std::make_shared<V>(std::move(callback));
  node->objKey = objKey;
  node->prev = list.tail;
  if (list.tail)
    list.tail->next = node;
  else
    list.head = node;
  list.tail = node.get();
  ++list.count;
  _items[objKey].push_back(std::move(node));
}

template <class K, class V>
void SLockList<K, V>::Remove(ObjKey objKey) {
  const auto it = _items.find(objKey);
  if (it == _items.end()) return;
  const std::vector<std::shared_ptr<EventNode>> nodes = std::move(it->second);
  _items.erase(it);
  for (const std::shared_ptr<EventNode>& node : nodes) {
    EventLinkList* list = ListOf(node->eventType);
    if (list && node->callback) {
      // Unlink; the node keeps its own `next`, so a walk standing on it goes on.
      if (node->next)
        node->next->prev = node->prev;
      else
        list->tail = node->prev;
      if (node->prev)
        node->prev->next = node->next;
      else
        list->head = node->next;
      node->prev = nullptr;
      --list->count;
    }
    node->callback = nullptr;
    node->objKey = nullptr;
  }
}

template <class K, class V>
typename SLockList<K, V>::IterList SLockList<K, V>::operator[](K eventType) {
  const int64_t index = SLockListIndex<K>::Of(eventType);
  if (index < 0 || index >= static_cast<int64_t>(_callbackLinkList.size())) return IterList();
  return IterList(_callbackLinkList[static_cast<size_t>(index)]);
}

template <class K, class V>
void SLockList<K, V>::Call(K eventType, std::function<void(const V&)> action) {
  const int64_t index = SLockListIndex<K>::Of(eventType);
  if (index < 0 || index >= static_cast<int64_t>(_callbackLinkList.size())) return;
  const std::shared_ptr<EventLinkList> list = _callbackLinkList[static_cast<size_t>(index)];
  if (list->isLock) {
    _delayEventList.push_back(DelayEventNode{eventType, std::move(action)});
    return;
  }
  list->isLock = true;
  std::shared_ptr<EventNode> node = list->head;
  while (node) {
    std::shared_ptr<EventNode> next = node->next;  // taken before the call
    if (const std::shared_ptr<V> callback = node->callback) action(*callback);
    node = std::move(next);
  }
  list->isLock = false;
  DrainDelayed();
}

template <class K, class V>
void SLockList<K, V>::DrainDelayed() {
  // From the front, in queue order. An entry whose list is still locked (by a walk further out)
  // stays at the front and is run by a later drain, once that walk has ended; running it now
  // would only queue it again.
  while (!_delayEventList.empty()) {
    const EventLinkList* list = ListOf(_delayEventList.front().eventType);
    if (list && list->isLock) return;
    DelayEventNode entry = std::move(_delayEventList.front());
    _delayEventList.pop_front();
    Call(entry.eventType, std::move(entry.action));
  }
}

}  // namespace Master
