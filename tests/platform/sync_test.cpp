/*
 * Checks events, waits for several events at once, and the recursive lock, using a second thread
 * where blocking matters. An event built with true stays set until Reset, and one built with false
 * is cleared by the wait that takes it. Where a test must know that the other thread is blocked,
 * it asks WaitsAsleep or allows a short sleep.
 */
#include "platform/system/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using platform::CriticalSection;
using platform::Event;
using platform::Thread;
using platform::WaitForAll;

TEST(SyncTest, ManualEventsStaySetAutoEventsAreTakenByOneWait) {
  Event manual(true), automatic(false);
  EXPECT_FALSE(manual.Wait(10));  // time-out
  EXPECT_FALSE(automatic.Wait(0));
  manual.Set();
  automatic.Set();
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.IsSet());
  EXPECT_TRUE(automatic.Wait(0));
  EXPECT_FALSE(automatic.IsSet());
  EXPECT_FALSE(automatic.Wait(0));
  manual.Reset();
  EXPECT_FALSE(manual.Wait(0));

  // A waiter on another thread is woken by Set.
  Event ready(false);
  std::atomic<bool> woke{false};
  Thread t;
  t.Start([&] { woke = ready.Wait(); });
  // Set may run before the thread reaches its wait. The event stays set until a wait takes it, so
  // both orders end the same way.
  ready.Set();
  t.Join();
  EXPECT_TRUE(woke);
  EXPECT_FALSE(ready.IsSet());
}

TEST(SyncTest, WaitForAllNeedsAllSetAtOnceAndClearsOnlyAutoResetOnes) {
  Event a(false), b(false), c(true);
  Event* all[] = {&a, &b, &c};

  a.Set();
  b.Set();
  EXPECT_FALSE(WaitForAll(all, 3, 10));  // time-out
  EXPECT_TRUE(a.IsSet()) << "a failed wait took an event";
  EXPECT_TRUE(b.IsSet());

  // Each was set at some time, but never all three together.
  EXPECT_TRUE(a.Wait(0));
  c.Set();
  // The wait above took a, so only b and c are set now.
  EXPECT_FALSE(WaitForAll(all, 3, 0));

  a.Set();
  EXPECT_TRUE(WaitForAll(all, 3, 0));
  EXPECT_FALSE(a.IsSet());
  EXPECT_FALSE(b.IsSet());
  EXPECT_TRUE(c.IsSet());

  // A blocked waiter returns only after the last one is set.
  std::atomic<bool> done{false};
  Thread t;
  t.Start([&] {
    WaitForAll(all, 3);
    done = true;
  });
  a.Set();
  // Gives the waiter time to return too early; with only a and c set it must still be blocked.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(done);
  b.Set();
  t.Join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(a.IsSet());
  EXPECT_TRUE(c.IsSet());
}

TEST(SyncTest, WaitsAsleepWhileAWaiterHasNotAllItsEvents) {
  Event input(false), gate(true);
  Event* both[] = {&input, &gate};
  EXPECT_FALSE(platform::WaitsAsleep(both, 2)) << "nobody waits yet";

  std::atomic<int> passes{0};
  std::atomic<bool> quit{false};
  Thread t;
  t.Start([&] {
    while (!quit) {
      WaitForAll(both, 2);
      ++passes;
    }
  });
  // Waits until the thread is blocked again with some event missing. After a Set that completes
  // the pair, this means the pass is over and the counter can be read.
  auto settle = [&] {
    while (!platform::WaitsAsleep(both, 2)) std::this_thread::yield();
  };
  settle();
  EXPECT_EQ(passes, 0);
  // Input with the gate closed leaves it asleep; opening the gate wakes it for one pass.
  input.Set();
  EXPECT_TRUE(platform::WaitsAsleep(both, 2));
  gate.Set();
  settle();
  EXPECT_EQ(passes, 1);
  // The gate is a manual event and is still open, so input alone is enough for the second pass.
  input.Set();
  settle();
  EXPECT_EQ(passes, 2);

  // quit has to be set before input. The other way round the thread could finish its pass, see
  // quit still false and block again, and Join would never return.
  quit = true;
  input.Set();
  t.Join();
  EXPECT_FALSE(platform::WaitsAsleep(both, 2)) << "the waiter is gone";
}

TEST(SyncTest, CriticalSectionIsRecursive) {
  CriticalSection cs;
  cs.Enter();
  cs.Enter();  // the owner enters again without blocking
  // Two entries need two leaves; after this one the lock is still held once.
  cs.Leave();
  std::atomic<bool> entered{false};
  Thread t;
  t.Start([&] {
    cs.Enter();
    entered = true;
    cs.Leave();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered) << "another thread entered while the owner still held it once";
  cs.Leave();
  t.Join();
  EXPECT_TRUE(entered);
}

}  // namespace
