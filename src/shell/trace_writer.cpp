#include "shell/trace_writer.h"

#include <windows.h>

#include "hooks/wheel_machine.h"
#include "platform/trace.h"
#include "platform/win32/thread.h"
#include "shell/logic/trace_log.h"

namespace {

// Auto-reset, for the life of the process: a thread that traces while the
// writer goes away signals nothing that is gone. Made before main: a
// function's static would take a lock on the hook path the first time.
const HANDLE WriterEventHandle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
HANDLE WriterEvent() { return WriterEventHandle; }

void WakeWriter() {
  if (const HANDLE e = WriterEvent()) SetEvent(e);
}

void TraceWheelMove(TWheelState from, TWheelEvent why, TWheelState to) {
  Trace(TTraceKind::WheelMove, from, static_cast<std::int32_t>(why), to);
}

// The trace writer thread, one per run while Trace=1. Owns: the log file
// (handle, size, rotation), the rate limiter, the reading side of the trace
// ring (TheTraceRing: any thread writes records, lock-free, this thread
// alone takes them). Reads nothing else that is shared. Work reaches it only
// through the ring; a record wakes it (drains at most once per TickMs), and
// so does a stop request; while nothing is traced it sleeps. Started
// after the settings load and stopped last at shut-down, both by the main
// thread, which writes the closing line once the thread has been joined.
class TTraceWriterThread : public TTickThread {
 public:
  TTraceWriterThread(std::wstring file, HANDLE handle, const TTraceOptions& o)
      : file_(std::move(file)), handle_(handle), options_(o), limiter_(o.LinesPerSecond) {
    LARGE_INTEGER size{};
    if (GetFileSizeEx(handle_, &size)) size_ = static_cast<std::uint64_t>(size.QuadPart);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    startWall_ = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    startMs_ = TraceNowMs();
  }
  ~TTraceWriterThread() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  // Once the thread has ended the file is the caller's: the last line comes
  // after everything queued, and no full ring can drop it.
  void WriteShutDown() {
    TTraceRecord r;
    r.Ms = TraceNowMs();
    r.Kind = TTraceKind::ShutDown;
    Write(r);
  }

 protected:
  // Drains at once when woken, then holds off for TickMs so that a burst is
  // written in few drains, then sleeps until the next record.
  void Execute() override {
    NameThisThread(L"MovalyTrace");
    for (;;) {
      Drain();
      if (Terminated()) break;
      WaitTick(options_.TickMs);
      if (Terminated()) break;
      TraceWriterWaiting = true;
      std::atomic_thread_fence(std::memory_order_seq_cst);
      if (!TheTraceRing().Ready()) WaitWork(WriterEvent(), WriterEvent() ? INFINITE : options_.TickMs);
      TraceWriterWaiting = false;
    }
    Drain();
  }

 private:
  void Drain() {
    TTraceRing<TraceRingSize>& ring = TheTraceRing();
    TTraceRecord r;
    while (ring.Take(r))
      if (limiter_.Admit(r)) Write(r);
    TTraceRecord note;
    note.Ms = TraceNowMs();
    if ((note.A = static_cast<std::int32_t>(ring.TakeDropped())) != 0) {
      note.Kind = TTraceKind::RecordsLost;
      Write(note);
    }
    if ((note.A = static_cast<std::int32_t>(limiter_.TakeLeftOut())) != 0) {
      note.Kind = TTraceKind::LinesLeftOut;
      Write(note);
    }
  }

  std::string TimeText(std::int64_t ms) const {
    const std::uint64_t at = startWall_ + static_cast<std::uint64_t>((ms - startMs_) * 10000);
    FILETIME utc{static_cast<DWORD>(at), static_cast<DWORD>(at >> 32)}, local{};
    SYSTEMTIME t{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return "? ";
    return TraceTimeText(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  }

  void Write(const TTraceRecord& r) {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    const std::string line = TimeText(r.Ms) + TraceLineText(r) + "\r\n";
    if (size_ + line.size() > options_.Bound) Rotate();
    if (handle_ == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(handle_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    size_ += written;
  }

  // One older file only: the bound holds for the two together twice over.
  void Rotate() {
    CloseHandle(handle_);
    MoveFileExW(file_.c_str(), (file_ + L".1").c_str(), MOVEFILE_REPLACE_EXISTING);
    handle_ = CreateFileW(file_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    size_ = 0;
  }

  std::wstring file_;
  HANDLE handle_;
  TTraceOptions options_;
  TTraceLimiter limiter_;
  std::uint64_t size_ = 0;
  std::uint64_t startWall_ = 0;  // FILETIME of startMs_
  std::int64_t startMs_ = 0;
};

TTraceWriterThread* Writer = nullptr;

}  // namespace

std::wstring TraceFileBeside(const std::wstring& settingsFile) {
  const std::size_t slash = settingsFile.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : settingsFile.substr(0, slash + 1)) + L"Movaly.log";
}

bool TraceStart(const std::wstring& logFile, const TTraceOptions& options) {
  if (Writer) return true;
  HANDLE h = CreateFileW(logFile.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // What an earlier run left in the ring (the tests start the trace again
  // in one process) is not this run's.
  TTraceRecord stale;
  while (TheTraceRing().Take(stale)) {
  }
  TheTraceRing().TakeDropped();
  Writer = new TTraceWriterThread(logFile, h, options);
  WheelTraceProc = TraceWheelMove;
  TraceWakeWriter = WakeWriter;
  TraceOn = true;
  Writer->Start();
  return true;
}

void TraceStop() {
  if (!Writer) return;
  TraceOn = false;
  if (WheelTraceProc == TraceWheelMove) WheelTraceProc = nullptr;
  Writer->RequestStop();
  Writer->WaitFor();
  TraceWakeWriter = nullptr;
  Writer->WriteShutDown();
  delete Writer;
  Writer = nullptr;
}
