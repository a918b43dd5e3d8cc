/*
 * Pins down how SLockList keeps callbacks in one linked list per event number, and what happens
 * when the table is changed or called again in the middle of a walk. A walk, through Call or
 * through the iterator from operator[], locks the event's list until it has reached the end. A
 * Call on a locked list is put in _delayEventList and runs at a later drain that finds the list
 * unlocked, while Add and Remove may be used during a walk. The last tests cover SEventDispatch,
 * which emits such callbacks by event number and lets subclasses override Add and Remove.
 */
#include "framework/s_lock_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/s_event_dispatch.h"

namespace {

using Master::ObjKey;
using Master::SEventDispatch;
using Master::SLockList;

using Callback = std::function<void()>;
using Table = SLockList<int, Callback>;

// Owners are told apart by address only.
struct Owner {
  char tag = 0;
};

// Call hands each callback to a visitor and does not invoke it itself. This visitor does invoke
// it; several tests below pass one that only records the visit.
void RunAll(Table& table, int eventType) {
  table.Call(eventType, [](const Callback& callback) { callback(); });
}

TEST(SLockList, CallRunsTheCallbacksOfAnEventInRegistrationOrder) {
  Table table;
  Owner x, y;
  std::vector<std::string> calls;
  table.Add(&x, 1, [&] { calls.push_back("x1"); });
  table.Add(&y, 1, [&] { calls.push_back("y1"); });
  table.Add(&x, 0, [&] { calls.push_back("x0"); });
  table.Add(&x, 1, [&] { calls.push_back("x1b"); });
  RunAll(table, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"x1", "y1", "x1b"}));
  // The table reaches up to the highest event number used, so events 0 and 1 make two lists.
  EXPECT_EQ(table._callbackLinkList.size(), 2u);
  EXPECT_EQ(table._callbackLinkList[1]->count, 3);
  // The owner index spans events: x1, x0 and x1b are all filed under x.
  EXPECT_EQ(table._items.at(&x).size(), 3u);
}

TEST(SLockList, EventsOutsideTheTableAreEmpty) {
  Table table;
  Owner x;
  int calls = 0;
  table.Add(&x, 0, [&] { ++calls; });
  RunAll(table, 5);
  RunAll(table, -1);
  for ([[maybe_unused]] const Callback& callback : table[5]) ++calls;
  for ([[maybe_unused]] const Callback& callback : table[-3]) ++calls;
  EXPECT_EQ(calls, 0);
  // Reading a negative number gives an empty walk, but registering under one has no list to go to
  // and throws.
  EXPECT_THROW(table.Add(&x, -1, [] {}), std::out_of_range);
}

TEST(SLockList, RemoveDropsEveryRegistrationOfTheOwner) {
  Table table;
  Owner x, y;
  std::vector<std::string> calls;
  table.Add(&x, 0, [&] { calls.push_back("x0"); });
  table.Add(&y, 0, [&] { calls.push_back("y0"); });
  table.Add(&x, 2, [&] { calls.push_back("x2"); });
  table.Remove(&x);
  table.Remove(&x);  // a second time: nothing
  table.Remove(nullptr);
  RunAll(table, 0);
  RunAll(table, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"y0"}));
  EXPECT_EQ(table._callbackLinkList[0]->count, 1);
  // The list of event 2 stays in the table with nothing in it, whereas the owner's entry in _items
  // disappears.
  EXPECT_EQ(table._callbackLinkList[2]->count, 0);
  EXPECT_EQ(table._callbackLinkList[2]->head, nullptr);
  EXPECT_EQ(table._items.count(&x), 0u);
}

// "Removing owner X while its callback is being emitted: X's later callbacks in the same emission
// are skipped; callbacks of other owners still run." For Call and for the IterList walk.
TEST(SLockList, RemovingAnOwnerDuringDeliverySkipsItsLaterCallbacks) {
  for (const bool viaIterList : {false, true}) {
    Table table;
    Owner x, y;
    std::vector<std::string> calls;
    const std::string captured = "x1 state";
    // The string is copied into the closure, so reading it after Remove would touch freed memory
    // if the table destroyed the running callback at once.
    table.Add(&x, 0, [&, captured] {
      table.Remove(&x);
      calls.push_back(captured);  // the running callback survives its own removal
    });
    table.Add(&x, 0, [&] { calls.push_back("x2"); });
    table.Add(&y, 0, [&] { calls.push_back("y1"); });
    table.Add(&x, 0, [&] { calls.push_back("x3"); });
    table.Add(&y, 0, [&] { calls.push_back("y2"); });
    if (viaIterList) {
      for (const Callback& callback : table[0]) callback();
    } else {
      RunAll(table, 0);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"x1 state", "y1", "y2"})) << viaIterList;
    // Removing nodes in the middle of the walk must not keep it from reaching its end, where the
    // lock is released.
    EXPECT_FALSE(table._callbackLinkList[0]->isLock);
  }
}

// "Adding a callback to an event during an emission of that event: it is called in the same
// emission when a callback other than the last one added it, and not when the last one did."
TEST(SLockList, ACallbackAddedDuringDeliveryRunsUnlessTheLastOneAddedIt) {
  struct AddCase {
    int adderPosition;  // which of the three callbacks adds
    bool calledInSameEmission;
  };
  const AddCase cases[] = {{0, true}, {1, true}, {2, false}};
  for (const bool viaIterList : {false, true}) {
    for (const AddCase& c : cases) {
      Table table;
      Owner owner;
      int added = 0;
      bool hasAdded = false;
      for (int i = 0; i < 3; ++i) {
        table.Add(&owner, 0, [&, i] {
          // The guard makes the chosen callback add just once, so the second run below counts
          // calls of that one addition and not of further ones.
          if (i != c.adderPosition || hasAdded) return;
          hasAdded = true;
          table.Add(&owner, 0, [&] { ++added; });
        });
      }
      if (viaIterList) {
        for (const Callback& callback : table[0]) callback();
      } else {
        RunAll(table, 0);
      }
      EXPECT_EQ(added, c.calledInSameEmission ? 1 : 0)
          << "adder " << c.adderPosition << " iter " << viaIterList;
      RunAll(table, 0);
      // The second run calls the added callback once in every case: 1 + 1 = 2 if it already ran in
      // the first emission, 0 + 1 = 1 if not.
      EXPECT_EQ(added, c.calledInSameEmission ? 2 : 1);
    }
  }
}

TEST(SLockList, CallFromInsideACallOfTheSameEventRunsAfterTheOuterWalk) {
  Table table;
  Owner owner;
  std::vector<std::string> calls;
  bool nested = false;
  table.Add(&owner, 0, [&] {
    calls.push_back("a");
    if (!nested) {
      nested = true;
      // The outer walk holds the lock, so this call is only queued and returns. Its visitor
      // records a word without invoking the callbacks, which gives one "inner" for each of the two
      // registrations.
      table.Call(0, [&](const Callback&) { calls.push_back("inner"); });
      calls.push_back("after queueing");
    }
  });
  table.Add(&owner, 0, [&] { calls.push_back("b"); });
  RunAll(table, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "after queueing", "b", "inner", "inner"}));
  EXPECT_TRUE(table._delayEventList.empty());
}

TEST(SLockList, AQueuedCallWaitsWhileItsEventIsStillLockedByAnOuterWalk) {
  Table table;
  Owner owner;
  std::vector<std::string> calls;
  bool nested = false;
  table.Add(&owner, 0, [&] {
    calls.push_back("a");
    if (nested) return;
    nested = true;
    table.Call(0, [&](const Callback&) { calls.push_back("queued a"); });
    // Event 1 is free, so this call runs at once. The drain at its end finds the queued call for
    // event 0 still locked and has to leave it for the outer walk.
    table.Call(1, [&](const Callback&) { calls.push_back("b"); });  // its drain must not loop
  });
  table.Add(&owner, 1, [] {});
  RunAll(table, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "queued a"}));
  EXPECT_TRUE(table._delayEventList.empty());
}

TEST(SLockList, AnAbandonedWalkLeavesTheEventLockedUntilAFullWalkCompletes) {
  Table table;
  Owner owner;
  std::vector<std::string> calls;
  table.Add(&owner, 0, [] { throw std::runtime_error("boom"); });
  table.Add(&owner, 0, [&] { calls.push_back("second"); });
  table.Add(&owner, 1, [] {});
  EXPECT_THROW(RunAll(table, 0), std::runtime_error);
  // Unlocking happens at the end of a walk, and the exception left before that point.
  EXPECT_TRUE(table._callbackLinkList[0]->isLock);

  table.Call(0, [&](const Callback&) { calls.push_back("queued"); });
  // Neither "second" nor "queued" was recorded: the throw cut the walk short, and the new call is
  // waiting in the queue.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(table._delayEventList.size(), 1u);

  // A full IterList walk unlocks it; the queued call runs at the next drain.
  int walked = 0;
  for ([[maybe_unused]] const Callback& callback : table[0]) ++walked;
  EXPECT_EQ(walked, 2);
  EXPECT_FALSE(table._callbackLinkList[0]->isLock);
  // Event 1 is used only to set off a drain; its own callback does nothing.
  RunAll(table, 1);
  // Two entries, because the queued visitor sees both callbacks of event 0. It does not invoke
  // them, so the throwing one does no harm here.
  EXPECT_EQ(calls, (std::vector<std::string>{"queued", "queued"}));
}

TEST(SLockList, IterListLocksOnCreationAndUnlocksAtTheEnd) {
  Table table;
  Owner owner;
  table.Add(&owner, 0, [] {});
  table.Add(&owner, 0, [] {});
  auto walk = table[0];
  // The lock is taken as soon as operator[] returns, before the first MoveNext.
  EXPECT_TRUE(table._callbackLinkList[0]->isLock);
  EXPECT_TRUE(walk.MoveNext());
  EXPECT_TRUE(walk.MoveNext());
  EXPECT_TRUE(table._callbackLinkList[0]->isLock);
  // Reaching the last callback does not unlock. The MoveNext that finds nothing more does, and
  // further calls keep returning false.
  EXPECT_FALSE(walk.MoveNext());
  EXPECT_FALSE(table._callbackLinkList[0]->isLock);
  EXPECT_FALSE(walk.MoveNext());
}

enum class Signal { Ready = 0, Tick = 3 };

TEST(SLockList, EnumerationKeysIndexByValue) {
  SLockList<Signal, Callback> table;
  Owner owner;
  int ticks = 0;
  table.Add(&owner, Signal::Tick, [&] { ++ticks; });
  // Tick has the value 3, so lists 0 to 3 exist. Ready gets an empty one, and calling it is
  // harmless.
  EXPECT_EQ(table._callbackLinkList.size(), 4u);
  table.Call(Signal::Tick, [](const Callback& callback) { callback(); });
  table.Call(Signal::Ready, [](const Callback& callback) { callback(); });
  EXPECT_EQ(ticks, 1);
}

TEST(SLockList, DestroyingTheTableDuringAnIterListWalkIsSafe) {
  auto table = std::make_unique<Table>();
  Owner owner;
  int calls = 0;
  table->Add(&owner, 0, [&] {
    ++calls;
    // Destroys the table while its own callback runs. The walk must itself keep alive the nodes it
    // still needs.
    table.reset();
  });
  table->Add(&owner, 0, [&] { ++calls; });
  for (const Callback& callback : (*table)[0]) callback();
  // The second callback is still reached after the table is gone.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(table, nullptr);
}

TEST(SLockList, ManyRegistrationsAreFreedWithoutDeepRecursion) {
  auto table = std::make_unique<Table>();
  Owner owner;
  // If each node freed its successor from its own destructor, a chain this long would need 100000
  // nested calls and could overflow the stack.
  for (int i = 0; i < 100000; ++i) table->Add(&owner, 0, [] {});
  table.reset();
  SUCCEED();
}

// ---- SEventDispatch ----

TEST(SEventDispatch, EmitEventCallsTheEventsCallbacksInOrder) {
  SEventDispatch<int> dispatch;
  Owner a, b;
  std::vector<std::string> calls;
  dispatch.Add(&a, 0, [&] { calls.push_back("a0"); });
  dispatch.Add(&b, 0, [&] { calls.push_back("b0"); });
  dispatch.Add(&a, 1, [&] { calls.push_back("a1"); });
  dispatch.EmitEvent(0);
  dispatch.EmitEvent(7);
  dispatch.Remove(&a);
  dispatch.EmitEvent(0);
  dispatch.EmitEvent(1);
  // Event 7 has no callbacks and adds nothing. After Remove, a is gone from both events, so the
  // last two emissions yield only the second b0.
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0", "b0"}));
}

TEST(SEventDispatch, AnExceptionEndsTheEmissionAndReachesTheEmitter) {
  SEventDispatch<int> dispatch;
  Owner a;
  int after = 0;
  dispatch.Add(&a, 0, [] { throw std::logic_error("bad"); });
  dispatch.Add(&a, 0, [&] { ++after; });
  EXPECT_THROW(dispatch.EmitEvent(0), std::logic_error);
  // Callbacks behind the throwing one are not run.
  EXPECT_EQ(after, 0);
}

// Counts each call and then forwards to the base by its qualified name, so the registration still
// takes place and the override does not call itself.
class CountingDispatch : public SEventDispatch<int> {
 public:
  void Add(ObjKey objKey, int eventType, Callback callback) override {
    ++adds;
    SEventDispatch<int>::Add(objKey, eventType, std::move(callback));
  }
  void Remove(ObjKey objKey) override {
    ++removes;
    SEventDispatch<int>::Remove(objKey);
  }
  int adds = 0;
  int removes = 0;
};

TEST(SEventDispatch, AddAndRemoveAreVirtual) {
  CountingDispatch counting;
  // The calls go through a base reference, so the counters would stay at 0 if Add or Remove were
  // not virtual.
  SEventDispatch<int>& dispatch = counting;
  Owner a;
  int calls = 0;
  dispatch.Add(&a, 2, [&] { ++calls; });
  dispatch.EmitEvent(2);
  dispatch.Remove(&a);
  dispatch.EmitEvent(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(counting.adds, 1);
  EXPECT_EQ(counting.removes, 1);
}

}  // namespace
