// A sleeping thread's reason to wake, which any thread may raise, a hook
// call included: a store and a load, and one system call only while the
// sleeper actually sleeps. Portable; the sleeper binds how it is woken.
#pragma once

#include <atomic>
#include <cstdint>

struct TWakeSignal {
  // Something asked for a look since the sleeper last took the requests.
  std::atomic<bool> Pending{false};
  // The sleeper is in (or about to enter) its wait.
  std::atomic<bool> Asleep{false};
  // Pointer input seen by the hooks while the sleeper wants it (Wanted),
  // and the moves among it; the main thread's hooks are the one writer.
  std::atomic<std::uint32_t> Inputs{0}, Moves{0};
  std::atomic<bool> Wanted{false};
  // Sets the sleeper's event; null while nobody sleeps on the signal.
  std::atomic<void (*)()> Wake{nullptr};
  // Wake-ups the sleeper took, for the tests and the benchmarks.
  std::atomic<std::uint32_t> Wakes{0};

  // Both sides order their store before their load (Pending then Asleep
  // here, Asleep then Pending in BeginSleep), so a request is never lost
  // between the sleeper's last look and its wait.
  void Raise() {
    Pending.store(true);
    if (Asleep.load() && Asleep.exchange(false))
      if (void (*w)() = Wake.load()) w();
  }
  // Pointer input: counted and raised only while the sleeper wants it.
  void RaiseInput(bool move) {
    if (!Wanted.load(std::memory_order_relaxed)) return;
    Inputs.store(Inputs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (move) Moves.store(Moves.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    Raise();
  }
  // The sleeper, before its wait: false when a request came in meanwhile,
  // and it should look again instead of waiting.
  bool BeginSleep() {
    Asleep.store(true);
    if (!Pending.load()) return true;
    Asleep.store(false);
    return false;
  }
  // The sleeper, after its wait or before a look: takes the requests.
  bool Take() {
    Asleep.store(false);
    return Pending.exchange(false);
  }
};
