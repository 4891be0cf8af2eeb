#include "platform/win32/thread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <typeinfo>

#include "platform/trace.h"

namespace {

std::atomic<DWORD> SyncMainThreadId{0};
std::atomic<void (*)()> SyncWake{nullptr};

struct SyncRequest {
  const std::function<void()>* fn;
  HANDLE done;  // the caller's event; null: the caller polls finished instead
  std::atomic<bool> finished{false};
  std::exception_ptr error;
};

// The event a thread waits on for its synchronised calls: made on its first
// call and kept for its life, since a tracker calls up to 100 times a second.
struct CallerEvent {
  HANDLE handle = MakeSyncCallEvent();
  ~CallerEvent() {
    if (handle) CloseHandle(handle);
  }
};

HANDLE MakeAutoResetEvent() { return CreateEventW(nullptr, FALSE, FALSE, nullptr); }

std::mutex& QueueLock() {
  static std::mutex m;
  return m;
}

std::deque<SyncRequest*>& Queue() {
  static std::deque<SyncRequest*> q;
  return q;
}

}  // namespace

void NameThisThread(const wchar_t* name) {
  using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  if (HMODULE k = GetModuleHandleW(L"kernel32.dll"))
    if (auto fn = reinterpret_cast<SetThreadDescriptionFn>(
            reinterpret_cast<void*>(GetProcAddress(k, "SetThreadDescription"))))
      fn(GetCurrentThread(), name);
}

void BindSyncMainThread(DWORD threadId, void (*wake)()) {
  SyncMainThreadId.store(threadId, std::memory_order_relaxed);
  SyncWake.store(wake, std::memory_order_release);
}

HANDLE SyncEvent() {
  static HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

void CheckSynchronize() {
  std::deque<SyncRequest*> batch;
  {
    std::lock_guard<std::mutex> lock(QueueLock());
    batch.swap(Queue());
    ResetEvent(SyncEvent());
  }
  for (SyncRequest* r : batch) {
    try {
      (*r->fn)();
    } catch (...) {
      r->error = std::current_exception();
    }
    // The request lives on the caller's stack: the signal is the last touch.
    if (HANDLE done = r->done)
      SetEvent(done);
    else
      r->finished.store(true, std::memory_order_release);
  }
}

TThread::TThread() = default;

TThread::~TThread() {
  if (!handle_) return;
  Terminate();
  WaitFor();
  CloseHandle(handle_);
}

void TThread::Start() {
  if (handle_) return;
  handle_ = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
}

DWORD WINAPI TThread::ThreadMain(void* self) {
  TThread* t = static_cast<TThread*>(self);
  bool threw = false;
  try {
    t->Execute();
  } catch (...) {
    // A worker's failure must not take the process down; it just ends.
    threw = true;
  }
  Trace(TTraceKind::ThreadEnd, threw ? 1 : 0, 0, 0, typeid(*t).name());
  return 0;
}

void TThread::WaitFor() {
  if (!handle_) return;
  if (GetCurrentThreadId() != SyncMainThreadId.load(std::memory_order_relaxed)) {
    WaitForSingleObject(handle_, INFINITE);
    return;
  }
  const HANDLE handles[2] = {handle_, SyncEvent()};
  for (;;) {
    const DWORD r = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (r == WAIT_OBJECT_0 + 1) {
      CheckSynchronize();
      continue;
    }
    break;
  }
}

void TThread::Synchronize(const std::function<void()>& fn) {
  if (GetCurrentThreadId() == SyncMainThreadId.load(std::memory_order_relaxed)) {
    fn();
    return;
  }
  thread_local CallerEvent event;
  SyncRequest request{&fn, event.handle, {false}, nullptr};
  {
    std::lock_guard<std::mutex> lock(QueueLock());
    Queue().push_back(&request);
  }
  SetEvent(SyncEvent());
  if (void (*wake)() = SyncWake.load(std::memory_order_acquire)) wake();
  // The request stays queued until the main thread has run it, so this
  // frame must not end before: without an event (none could be made), poll.
  if (request.done) {
    WaitForSingleObject(request.done, INFINITE);
  } else {
    while (!request.finished.load(std::memory_order_acquire)) Sleep(1);
  }
  if (request.error) std::rethrow_exception(request.error);
}

HANDLE (*MakeSyncCallEvent)() = MakeAutoResetEvent;
