// Pictures and cursor sets are built on a worker and installed on the main
// thread in one short step, because the main thread answers every
// application's mouse through the low-level hooks. Portable (std::thread).
//
// Who owns what across threads, for every value a build shares:
//
// | Value                                   | Written by                       | Read by                  | How                      |
// |-----------------------------------------|----------------------------------|--------------------------|--------------------------|
// | TBuildQueue::latest_ (newest request)   | main (Request)                   | worker (TBuildCancel)    | atomic word              |
// | TBuildQueue::stopping_                  | main (Shutdown)                  | worker                   | atomic byte              |
// | TBuildQueue::waiting_ (the next build)  | main puts it, worker takes it    |                          | under mutex_             |
// | TBuildQueue::ready_ (a finished build)  | worker puts it, main takes it    |                          | under mutex_             |
// | TBuildQueue::trash_ (what an install    | main puts it, worker frees it    |                          | under mutex_             |
// |   replaced)                             |                                  |                          |                          |
// | DefaultCursorHolds (builds that still   | main (request: +1), worker       | main (HideCursor)        | atomic word              |
// |   copy the default cursors)             |   (copied or dropped: -1)        |                          |                          |
// | CursorRefresh                           | worker too (after copying)       | tracker thread           | atomic byte              |
// | TBuildQueue::installed_, installs_,     | main                             | main                     | main thread only         |
// |   requested_, lastInstallUs_            |                                  |                          |                          |
// | TBuildQueue::lastBuildUs_               | worker                           | main (benchmarks)        | atomic word              |
// | a request (settings copied, cursor      | main makes it; the worker owns   |                          | handed over under mutex_ |
// |   copies, file names)                   |   it from then on                |                          |                          |
// | a result (handles, decoded pictures)    | worker makes it; main owns it    |                          | handed over under mutex_ |
// |                                         |   from then on                   |                          |                          |
// | the cursor set in force (TCursorSet),   | main (the install step)          | main (HideCursor, the    | main thread only         |
// |   BigCurImage, BigCurSet, the GIF       |                                  |   tracker's synchronised |                          |
// |   frames, the big cursor's picture,     |                                  |   update)                |                          |
// |   BigCurFirstSetPending                 |                                  |                          |                          |
// | TBuildQueue::BeforeBuild (test seam)    | a test, before its requests      | worker                   | ordered by mutex_        |
// | TBuildQueue::AfterDispose (test seam)   | a test, before its requests      | main                     | main thread only         |
// | Setting                                 | main                             | main; a build reads only | copied into the request  |
// |                                         |                                  |   its request's copy     |                          |
//
// The tracker thread's one direct HideCursor call (position lost) restores
// the defaults and reads no handle of the set.
// A build never touches a window, never installs a cursor and never reads
// Setting or the sets in force; the install step never decodes or draws.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/thread_owner.h"

// Asked by a build between its pieces: stop, the result would be dropped.
class TBuildCancel {
 public:
  TBuildCancel() = default;
  TBuildCancel(const std::atomic<std::uint32_t>* latest, const std::atomic<bool>* stopping, std::uint32_t gen)
      : latest_(latest), stopping_(stopping), gen_(gen) {}
  bool operator()() const { return latest_ && (stopping_->load() || latest_->load() != gen_); }
  std::uint32_t Generation() const { return gen_; }

 private:
  const std::atomic<std::uint32_t>* latest_ = nullptr;
  const std::atomic<bool>* stopping_ = nullptr;
  std::uint32_t gen_ = 0;
};

class TBuildQueue {
 public:
  // The main-thread step that puts a finished build in force. A result that
  // is dropped instead frees itself (its closure's captures).
  using Install = std::function<void()>;
  // Runs on the worker; returns the install step, or nothing when cancelled.
  using Build = std::function<Install(const TBuildCancel&)>;

  // wakeMain runs on the worker when a build is ready and must make the main
  // thread call Deliver (a posted message). Without a thread of its own the
  // queue's builds run when RunWaiting is called (tests drive it so).
  explicit TBuildQueue(std::function<void()> wakeMain, bool ownThread = true)
      : wake_(std::move(wakeMain)), ownThread_(ownThread) {}
  ~TBuildQueue() { Shutdown(); }
  TBuildQueue(const TBuildQueue&) = delete;
  TBuildQueue& operator=(const TBuildQueue&) = delete;

  // Main thread. A newer request supersedes a waiting one and cancels the
  // build in flight. Returns its generation, 0 after shut-down.
  std::uint32_t Request(Build build) {
    std::unique_lock lock(mutex_);
    if (stopping_) return 0;
    const std::uint32_t gen = ++requested_;
    latest_ = gen;
    waiting_ = Waiting{gen, std::move(build)};
    if (ownThread_ && !worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    lock.unlock();
    wake_worker_.notify_one();
    return gen;
  }

  // Main thread: fn runs on the worker soon (freeing what an install
  // replaced). False when there is no worker to run it; then the caller must.
  bool Dispose(std::function<void()> fn) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || !ownThread_) return false;
      trash_.push_back(std::move(fn));
      if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_worker_.notify_one();
    if (AfterDispose) AfterDispose();
    return true;
  }

  // Main thread: installs the finished build if it is still the newest
  // request. True when something was installed.
  bool Deliver() {
    Ready ready;
    {
      std::lock_guard lock(mutex_);
      ready = std::exchange(ready_, Ready{});
    }
    if (!ready.install || stopping_ || ready.gen != latest_.load()) return false;
    const auto t0 = std::chrono::steady_clock::now();
    ready.install();
    lastInstallUs_ = Micros(t0);
    installed_ = ready.gen;
    ++installs_;
    return true;
  }

  // Without a thread of its own: runs the waiting build here, then wakes
  // the main thread as the worker would. False when none was waiting.
  bool RunWaiting() {
    Waiting w;
    {
      std::lock_guard lock(mutex_);
      if (!waiting_.build) return false;
      w = std::exchange(waiting_, Waiting{});
    }
    Run(std::move(w));
    return true;
  }

  // Main thread: no more requests, cancel the build in flight and wait for
  // it (a build checks between pieces, so that is one piece at most), drop
  // whatever is unfinished or uninstalled. What was installed stays the
  // owner's to free.
  void Shutdown() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_worker_.notify_all();
    if (worker_.joinable()) worker_.join();
    Waiting w;
    Ready r;
    std::vector<std::function<void()>> trash;
    {
      std::lock_guard lock(mutex_);
      w = std::exchange(waiting_, Waiting{});
      r = std::exchange(ready_, Ready{});
      trash.swap(trash_);
    }
    for (auto& fn : trash) fn();
  }

  // Test seam: runs on the worker before each build, so a test can hold a
  // build in flight (it should return once cancel() says so). Empty in the program.
  static inline std::function<void(const TBuildCancel&)> BeforeBuild;
  // Test seam: runs on the main thread once Dispose has handed its work
  // over, so a test can let the worker do it first. Empty in the program.
  static inline std::function<void()> AfterDispose;

  std::uint32_t Requested() const { return requested_; }
  std::uint32_t Installed() const { return installed_; }
  // How many builds were installed.
  std::uint32_t InstallCount() const { return installs_; }
  // A request has not been installed yet (it may still be superseded).
  bool Pending() const { return !stopping_ && installed_ != requested_; }
  bool Stopped() const { return stopping_; }
  // For the benchmarks: the last install step (main thread) and the last
  // build (worker), in microseconds.
  std::int64_t LastInstallMicros() const { return lastInstallUs_; }
  std::int64_t LastBuildMicros() const { return lastBuildUs_; }

 private:
  struct Waiting {
    std::uint32_t gen = 0;
    Build build;
  };
  struct Ready {
    std::uint32_t gen = 0;
    Install install;
  };

  static std::int64_t Micros(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count();
  }

  void WorkerLoop() {
    const TOwnerBinding owner(TThreadRole::Builder);
    for (;;) {
      Waiting w;
      std::vector<std::function<void()>> trash;
      {
        std::unique_lock lock(mutex_);
        wake_worker_.wait(lock, [this] { return stopping_.load() || waiting_.build != nullptr || !trash_.empty(); });
        if (stopping_) return;
        trash.swap(trash_);
        w = std::exchange(waiting_, Waiting{});
      }
      for (auto& fn : trash) fn();
      if (w.build) Run(std::move(w));
    }
  }

  void Run(Waiting w) {
    const TBuildCancel cancel(&latest_, &stopping_, w.gen);
    if (BeforeBuild) BeforeBuild(cancel);
    const auto t0 = std::chrono::steady_clock::now();
    Install install = w.build(cancel);
    w.build = nullptr;  // the request's copies go with it, here
    lastBuildUs_ = Micros(t0);
    if (!install || cancel()) return;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // An older finished build that the main thread has not taken is
      // dropped: only the newest can be current.
      ready_ = Ready{w.gen, std::move(install)};
    }
    if (wake_) wake_();
  }

  std::function<void()> wake_;
  const bool ownThread_;
  std::mutex mutex_;
  std::condition_variable wake_worker_;
  std::thread worker_;
  std::atomic<std::uint32_t> latest_{0};
  std::atomic<bool> stopping_{false};
  Waiting waiting_;
  Ready ready_;
  std::vector<std::function<void()>> trash_;
  std::uint32_t requested_ = 0;  // main thread only
  std::uint32_t installed_ = 0;  // main thread only
  std::uint32_t installs_ = 0;   // main thread only
  std::int64_t lastInstallUs_ = 0;  // main thread only
  std::atomic<std::int64_t> lastBuildUs_{0};
};
