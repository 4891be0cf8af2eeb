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

// The threads that own words of their own (platform/threads.h).
enum class TThreadRole { Main, Sender, CursorTracker, ImeCaretTracker, Count };

#ifdef MOVALY_OWNER_CHECKS
// The thread that runs the static initialisers is the one that goes on to
// run the message loop (and, in the tests, every test body).
inline const std::thread::id MainThreadId = std::this_thread::get_id();
inline std::atomic<std::uint32_t> OwnerMismatches{0};
// The thread that claimed each role. A role nobody holds belongs to the
// main thread: before its thread starts and after it ends only the main
// thread touches its words, and the tests call its work on their own thread.
inline std::atomic<std::thread::id> OwnerThreads[static_cast<int>(TThreadRole::Count)];
inline void CheckOwner(TThreadRole owner) {
  const std::thread::id held = OwnerThreads[static_cast<int>(owner)].load(std::memory_order_relaxed);
  if (std::this_thread::get_id() != (held == std::thread::id{} ? MainThreadId : held))
    OwnerMismatches.fetch_add(1, std::memory_order_relaxed);
}
// The calling thread holds the role for the binding's life: a thread's body
// opens with one.
class TOwnerBinding {
 public:
  explicit TOwnerBinding(TThreadRole role) : role_(static_cast<int>(role)) {
    OwnerThreads[role_].store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  ~TOwnerBinding() { OwnerThreads[role_].store(std::thread::id{}, std::memory_order_relaxed); }
  TOwnerBinding(const TOwnerBinding&) = delete;
  TOwnerBinding& operator=(const TOwnerBinding&) = delete;

 private:
  int role_;
};
#else
inline void CheckOwner(TThreadRole) {}
class TOwnerBinding {
 public:
  explicit TOwnerBinding(TThreadRole) {}
};
#endif

template <class W, class V>
inline void OwnerWrite(W& word, const V& value, TThreadRole owner) {
  CheckOwner(owner);
  word = value;
}
