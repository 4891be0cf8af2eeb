// Who may write a word another thread reads. Each such write names its
// owners and the word; where the test builds define MOVALY_OWNER_CHECKS, a
// write from any other thread is counted, so a test (or the suite's end)
// sees it, and the test program may have it end the process at once. The
// shipped program compiles the check away: the write is the plain store it
// was.
#pragma once

#include <cstdint>

#ifdef MOVALY_OWNER_CHECKS
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#endif

// The threads that own words of their own (platform/threads.h). Builder is
// any thread of a builders' queue: several may run at once.
enum class TThreadRole { Main, Sender, CursorTracker, ImeCaretTracker, Builder, Count };

// A set of roles, for a word more than one thread writes.
using TOwners = std::uint32_t;
template <class... R>
constexpr TOwners OwnersOf(R... roles) {
  return ((TOwners{1} << static_cast<int>(roles)) | ...);
}

#ifdef MOVALY_OWNER_CHECKS
// The thread that runs the static initialisers is the one that goes on to
// run the message loop (and, in the tests, every test body).
inline const std::thread::id MainThreadId = std::this_thread::get_id();
inline std::atomic<std::uint32_t> OwnerMismatches{0};
// The word of the first mismatch since it was last cleared, for whoever
// reports it.
inline std::atomic<const char*> FirstOwnerMismatch{nullptr};
// Set by a test program that wants the first mismatch to end it, with its
// word and thread on stderr and exit code 3 (the end-to-end program: nobody
// else would look).
inline std::atomic<bool> OwnerMismatchAborts{false};
// The thread that claimed each role. A role nobody holds belongs to the
// main thread: before its thread starts and after it ends only the main
// thread touches its words, and the tests call its work on their own thread.
inline std::atomic<std::thread::id> OwnerThreads[static_cast<int>(TThreadRole::Count)];
// The roles the calling thread claimed; the only record of a builder.
inline thread_local TOwners ThreadRolesHeld = 0;

inline const char* OwnerRoleName(int role) {
  static const char* const names[] = {"main", "sender", "cursor tracker", "IME caret tracker", "builder"};
  return role >= 0 && role < static_cast<int>(TThreadRole::Count) ? names[role] : "?";
}

inline bool HoldsRole(int role) {
  if (role == static_cast<int>(TThreadRole::Builder)) return (ThreadRolesHeld & OwnersOf(TThreadRole::Builder)) != 0;
  const std::thread::id held = OwnerThreads[role].load(std::memory_order_relaxed);
  return std::this_thread::get_id() == (held == std::thread::id{} ? MainThreadId : held);
}

inline void OwnerMismatch(TOwners owners, const char* word) {
  OwnerMismatches.fetch_add(1, std::memory_order_relaxed);
  const char* none = nullptr;
  FirstOwnerMismatch.compare_exchange_strong(none, word, std::memory_order_relaxed);
  if (!OwnerMismatchAborts.load(std::memory_order_relaxed)) return;
  std::fprintf(stderr, "owner check: %s written on %s thread (roles held:", word,
               std::this_thread::get_id() == MainThreadId ? "the main" : "a worker");
  for (int r = 0; r < static_cast<int>(TThreadRole::Count); ++r)
    if (ThreadRolesHeld & (TOwners{1} << r)) std::fprintf(stderr, " %s", OwnerRoleName(r));
  std::fprintf(stderr, "%s); its writers:", ThreadRolesHeld == 0 ? " none" : "");
  for (int r = 0; r < static_cast<int>(TThreadRole::Count); ++r)
    if (owners & (TOwners{1} << r)) std::fprintf(stderr, " %s", OwnerRoleName(r));
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  // Not abort: the runtime's message box would hold a window program open.
  std::_Exit(3);
}

// word names what the caller writes next (a name, or a few, in plain text).
inline void CheckOwners(TOwners owners, const char* word) {
  for (int r = 0; r < static_cast<int>(TThreadRole::Count); ++r)
    if ((owners & (TOwners{1} << r)) && HoldsRole(r)) return;
  OwnerMismatch(owners, word);
}
inline void CheckOwner(TThreadRole owner, const char* word) {
  if (!HoldsRole(static_cast<int>(owner))) OwnerMismatch(OwnersOf(owner), word);
}
// The calling thread holds the role for the binding's life: a thread's body
// opens with one.
class TOwnerBinding {
 public:
  explicit TOwnerBinding(TThreadRole role) : role_(static_cast<int>(role)) {
    ThreadRolesHeld |= TOwners{1} << role_;
    if (role != TThreadRole::Builder) OwnerThreads[role_].store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  ~TOwnerBinding() {
    ThreadRolesHeld &= ~(TOwners{1} << role_);
    if (role_ != static_cast<int>(TThreadRole::Builder))
      OwnerThreads[role_].store(std::thread::id{}, std::memory_order_relaxed);
  }
  TOwnerBinding(const TOwnerBinding&) = delete;
  TOwnerBinding& operator=(const TOwnerBinding&) = delete;

 private:
  int role_;
};
#else
inline void CheckOwners(TOwners, const char*) {}
inline void CheckOwner(TThreadRole, const char*) {}
class TOwnerBinding {
 public:
  explicit TOwnerBinding(TThreadRole) {}
};
#endif

template <class W, class V>
inline void OwnerWrite(W& word, const V& value, TThreadRole owner, const char* name) {
  CheckOwner(owner, name);
  word = value;
}
