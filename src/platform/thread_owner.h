// Who may write a word another thread reads. Each such write names its
// owner; where the test builds define MOVALY_OWNER_CHECKS, a write from any
// other thread is counted, so a test (or the suite's end) sees it. The
// program compiles the check away: the write is the plain store it was.
#pragma once

#include <cstdint>

#ifdef MOVALY_OWNER_CHECKS
#include <atomic>
#include <thread>
#endif

enum class TThreadRole { Main };

#ifdef MOVALY_OWNER_CHECKS
// The thread that runs the static initialisers is the one that goes on to
// run the message loop (and, in the tests, every test body).
inline const std::thread::id MainThreadId = std::this_thread::get_id();
inline std::atomic<std::uint32_t> OwnerMismatches{0};
inline void CheckOwner(TThreadRole owner) {
  if (owner == TThreadRole::Main && std::this_thread::get_id() != MainThreadId)
    OwnerMismatches.fetch_add(1, std::memory_order_relaxed);
}
#else
inline void CheckOwner(TThreadRole) {}
#endif

template <class W, class V>
inline void OwnerWrite(W& word, const V& value, TThreadRole owner) {
  CheckOwner(owner);
  word = value;
}
