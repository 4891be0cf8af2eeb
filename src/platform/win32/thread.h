// A worker thread with a terminate request, a wait, and synchronised calls
// that run on the main thread while the worker waits for them.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

class TThread {
 public:
  TThread();
  // Owners end a running thread with FreeThread first: by the time this base
  // destructor runs, the derived part that Execute uses is already gone.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Starts Execute on a new thread.
  void Start();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Waits for the end of Execute. On the main thread, synchronised calls of
  // any thread keep being served meanwhile, so a worker blocked in one can
  // still finish.
  void WaitFor();
  HANDLE Handle() const { return handle_; }

  // Runs fn on the main thread and returns when it has run. On the main
  // thread it runs at once.
  static void Synchronize(const std::function<void()>& fn);

 protected:
  virtual void Execute() = 0;

 private:
  static DWORD WINAPI ThreadMain(void* self);

  HANDLE handle_ = nullptr;
  std::atomic<bool> terminated_{false};
};

// A worker that runs one tick, then waits a while or until asked to stop,
// so shutting down never waits a whole tick.
class TTickThread : public TThread {
 public:
  TTickThread() : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~TTickThread() override {
    if (stop_) CloseHandle(stop_);
  }
  void RequestStop() {
    Terminate();
    if (stop_) SetEvent(stop_);
  }

 protected:
  void WaitTick(DWORD ms) { WaitForSingleObject(stop_, ms); }

 private:
  HANDLE stop_;
};

// Asks the thread to terminate, waits for it, then frees it.
template <class T>
void FreeThread(T*& thread) {
  if (!thread) return;
  thread->Terminate();
  thread->WaitFor();
  delete thread;
  thread = nullptr;
}

// Runs the synchronised calls that are waiting. Main thread only.
void CheckSynchronize();
// Names the thread that runs synchronised calls and how to wake it; the
// application layer binds it when it starts, so this layer needs no forms.
void BindSyncMainThread(DWORD threadId, void (*wake)());
// Makes the auto-reset event a thread waits on for its synchronised calls,
// once per thread; null when none can be made (the call then still waits).
// Tests replace it to count the events or to refuse them.
extern HANDLE (*MakeSyncCallEvent)();
// Signalled while synchronised calls are waiting.
HANDLE SyncEvent();
