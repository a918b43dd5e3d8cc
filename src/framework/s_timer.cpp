/*
 * Keeps timers in a doubly linked list in the order they were added, with a map for finding them
 * by key. Update locks the list and walks it from the head, and Step advances one node and runs
 * its callback when the interval is reached. Because callbacks may change the list during the
 * walk, new nodes wait in _delayAddList until it ends, and removed ones are marked disposed but
 * keep their forward link.
 */
#include "framework/s_timer.h"

namespace Master {

STimer::~STimer() {
  // Unlink front to back so a long list is not freed by a deep chain of destructors.
  NodePtr node = std::move(_head);
  while (node) {
    // Moving the link out leaves the node without a successor, so letting go of it frees one node
    // and not the rest of the chain.
    NodePtr next = std::move(node->_next);
    node->_prev = nullptr;
    node = std::move(next);
  }
}

STimer::TimerNode* STimer::Find(std::string_view key) const {
  if (key.empty()) return nullptr;
  const auto it = _timers.find(key);
  if (it == _timers.end() || it->second->_disposed) return nullptr;
  return it->second.get();
}

// Gives shared ownership where Find gives a plain pointer; removal needs it, as unlinking and
// erasing the key drop the references held by the list and the map.
STimer::NodePtr STimer::FindShared(std::string_view key) const {
  if (key.empty()) return nullptr;
  const auto it = _timers.find(key);
  if (it == _timers.end() || it->second->_disposed) return nullptr;
  return it->second;
}

// A node found by key is reused even while it waits in the delayed-add list, so it is never queued
// twice. The restart leaves _running alone: a paused timer stays paused until ResumeTimerByKey.
void STimer::SetTimer(float interval, Callback callback, std::string_view key, int32_t runCount) {
  NodePtr node = FindShared(key);
  if (!node) {
    node = std::make_shared<TimerNode>();
    if (!key.empty()) {
      node->_key = std::string(key);
      _timers.insert_or_assign(node->_key, node);
    }
    if (!_isLocked) {
      Append(node);
    } else {
      node->_tagToAdd = true;
      _delayAddList.push_back(node);
    }
  }
  node->_disposed = false;
  node->_listener = std::move(callback);
  node->_interval = interval;
  node->_runIndex = 0;
  node->_runCount = runCount;
  node->_passTime = 0;
}

void STimer::Append(const NodePtr& node) {
  node->_prev = _tail;
  node->_next = nullptr;
  if (_tail)
    _tail->_next = node;
  else
    _head = node;
  _tail = node.get();
  ++_count;
}

void STimer::Unlink(TimerNode& node) {
  if (node._next)
    node._next->_prev = node._prev;
  else
    _tail = node._prev;
  // The assignments below can release the list's reference to the node, so the caller must hold
  // one of its own.
  if (node._prev)
    node._prev->_next = node._next;
  else
    _head = node._next;
}

// Takes the pointer by value to keep the node alive until the last line. _count covers linked
// nodes only, so the waiting branch returns without lowering it.
void STimer::RemoveNode(NodePtr node) {
  if (node->_disposed) return;
  auto dropKey = [&] {
    if (node->_key.empty()) return;
    const auto it = _timers.find(node->_key);
    if (it != _timers.end() && it->second == node) _timers.erase(it);
  };
  if (node->_tagToAdd) {
    // Still waiting in the delayed-add list, not linked: the end of the step skips it.
    dropKey();
    node->_tagToAdd = false;
    node->_listener = nullptr;
    node->_disposed = true;
    return;
  }
  Unlink(*node);
  dropKey();
  node->_listener = nullptr;
  node->_disposed = true;
  if (!_isLocked) {
    // During a walk the walk clears them once it has stepped past the node.
    node->_next = nullptr;
    node->_prev = nullptr;
  }
  --_count;
}

void STimer::RemoveTimer(std::string_view key) {
  if (NodePtr node = FindShared(key)) RemoveNode(std::move(node));
}

void STimer::PauseTimerByKey(std::string_view key) {
  if (TimerNode* node = Find(key)) node->_running = false;
}

void STimer::ResumeTimerByKey(std::string_view key) {
  if (TimerNode* node = Find(key)) node->_running = true;
}

void STimer::ReClock(std::string_view key) {
  if (TimerNode* node = Find(key)) node->_passTime = 0;
}

void STimer::SetInterval(std::string_view key, float interval) {
  if (TimerNode* node = Find(key)) node->_interval = interval;
}

void STimer::SetPassTime(std::string_view key, float passTime) {
  if (TimerNode* node = Find(key)) node->_passTime = passTime;
}

void STimer::CallTimer(std::string_view key) {
  // For a positive interval the next step is then due whatever its delta, and that delta is
  // carried over as time toward the following run.
  if (TimerNode* node = Find(key)) node->_passTime = node->_interval;
}

float STimer::GetPassTime(std::string_view key) const {
  const TimerNode* node = Find(key);
  return node ? node->_passTime : 0;
}

float STimer::GetLeftTime(std::string_view key) const {
  const TimerNode* node = Find(key);
  // Goes below zero while runs are owed: interval 1 with 2.4 seconds accumulated gives -1.4.
  return node ? node->_interval - node->_passTime : 0;
}

int32_t STimer::GetRunIndex(std::string_view key) const {
  const TimerNode* node = Find(key);
  return node ? node->_runIndex : 0;
}

bool STimer::HasTimer(std::string_view key) const {
  return Find(key) != nullptr;
}

void STimer::Step(const NodePtr& node, float delta) {
  if (!node->_running || node->_disposed) return;
  const float old = node->_passTime;
  node->_passTime = old + delta;
  // The second condition is for a zero interval: the first step only accumulates time, and the
  // timer runs from the next step on, since old is then above 0.
  if (node->_passTime >= node->_interval && (node->_interval > 0 || old > 0)) {
    // Keeps the surplus instead of resetting: interval 1, 0.9 accumulated and a delta of 2.5 give
    // 3.4, so one run now and 2.4 left, which makes the next step due too.
    node->_passTime -= node->_interval;
    ++node->_runIndex;
    // Taken before the removal; a copy, so the callback may replace or drop its own timer.
    const Callback callback = node->_listener;
    // With a run count of 3 the third run removes the node before its callback, so HasTimer is
    // already false there and SetTimer with the same key creates a new timer.
    if (node->_runCount > 0 && node->_runIndex >= node->_runCount) RemoveNode(node);
    if (callback) callback();
  }
}

void STimer::Update(float delta) {
  if (_count <= 0) return;
  _isLocked = true;
  NodePtr node = _head;
  while (node) {
    Step(node, delta);
    // Read after Step so that it reflects what the callback did. If the node removed itself and
    // then its successor, the link still leads to that disposed successor, which Step skips and
    // whose own link leads on.
    NodePtr next = node->_next;
    if (node->_disposed) {
      node->_next = nullptr;
      node->_prev = nullptr;
    }
    node = std::move(next);
  }
  _isLocked = false;
  if (!_delayAddList.empty()) {
    std::vector<NodePtr> waiting = std::move(_delayAddList);
    _delayAddList.clear();
    for (const NodePtr& n : waiting) {
      // A timer created and removed within the same walk is still in this list but must not be
      // linked.
      if (n->_disposed || !n->_tagToAdd) continue;
      n->_tagToAdd = false;
      Append(n);
    }
  }
}

void STimer::Clear() {
  NodePtr node = std::move(_head);
  while (node) {
    // Called from a callback, this also ends the walk under way, because the node it stands on no
    // longer has a successor.
    NodePtr next = std::move(node->_next);
    node->_disposed = true;
    node->_listener = nullptr;
    node->_tagToAdd = false;
    node->_prev = nullptr;
    node = std::move(next);
  }
  _head = nullptr;
  _tail = nullptr;
  _count = 0;
  _timers.clear();
}

}  // namespace Master
