/*
 * Carries trace records from the threads that make them to the writer, and turns them into text
 * there. TracePut stamps a record, puts it in the ring and wakes the writer if it sleeps;
 * formatting is left to TraceLineText, so the tracing thread builds no strings. TTraceLimiter then
 * decides which records become lines and counts the rest. Records hold plain numbers and one
 * pointer, whose meaning depends on the kind.
 */
#include "shell/logic/trace_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#if defined(__GNUC__)
#include <cxxabi.h>
#endif

#include "hooks/hook_state.h"
#include "hooks/wheel_machine.h"

std::atomic<bool> TraceOn{false};
std::atomic<bool> TraceWriterWaiting{false};
// Null until a function is set, so TracePut checks it before the call.
std::atomic<void (*)()> TraceWakeWriter{nullptr};

namespace {
// Made before main, not at its first use: a function's static would take a
// lock on the hook path the first time.
TTraceRing<TraceRingSize> TraceRecords;
}  // namespace

TTraceRing<TraceRingSize>& TheTraceRing() { return TraceRecords; }

// A steady clock does not jump when the system time is set, which the limiter's windows depend on.
// Its zero point is arbitrary, so these values are no time of day.
std::int64_t TraceNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Callable from any thread. Only the pointer where is kept, and it is read later on the writer's
// side, so the text must outlive the record: a literal will do, a local buffer will not. A full
// ring drops the record and counts it.
void TracePut(TTraceKind kind, std::int32_t a, std::int32_t b, std::int32_t c, const char* where) {
  TTraceRecord r;
  r.Ms = TraceNowMs();
  r.Where = where;
  r.A = a, r.B = b, r.C = c;
  r.Kind = kind;
  TheTraceRing().Put(r);
  // The record before the flag (both sequentially consistent), as the
  // writer sets the flag before it looks: one of the two sees the other.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // The plain load keeps the usual case, an awake writer, free of a write to shared memory. Among
  // several threads that see the flag set, exchange gives true to one, and that one signals.
  if (TraceWriterWaiting.load() && TraceWriterWaiting.exchange(false))
    if (void (*wake)() = TraceWakeWriter.load()) wake();
}

namespace {

const char* StateName(std::int32_t s) {
  switch (s) {
    case wsIdle: return "idle";
    case wsWaitStart: return "wait-start";
    case wsArmed: return "armed";
    case wsWheel: return "wheel";
    case wsEnding: return "ending";
    case wsCancelled: return "cancelled";
    case wsPassThrough: return "pass-through";
  }
  return "?";
}

const char* EventName(std::int32_t ev) {
  // Records carry the event as a bare number, so the range is checked before it becomes a
  // TWheelEvent.
  if (ev < 0 || ev >= WheelEventCount) return "?";
  return WheelEventName(static_cast<TWheelEvent>(ev));
}

const char* SaveFailureText(std::int32_t why) {
  switch (why) {
    case tsfUnreadable: return "the file could not be read, so it was left alone";
    case tsfNotWritten: return "the file could not be written";
    case tsfException: return "an exception while composing the file";
  }
  return "?";
}

// A thread's name as its type names it (typeid's text: mangled by GCC,
// "class X" by MSVC). The writer thread calls it, so it may allocate.
std::string ThreadName(const char* name) {
  if (!name) return "?";
#if defined(__GNUC__)
  int status = 0;
  // The buffer comes from malloc and is ours to free, once its text is copied. Null means the name
  // could not be decoded, and the raw name is used below.
  if (char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status)) {
    std::string s = status == 0 ? plain : name;
    std::free(plain);
    return s;
  }
#endif
  std::string s = name;
  // rfind from position 0 tests only the start of the name: "class TFoo" loses six characters and
  // becomes "TFoo".
  if (s.rfind("class ", 0) == 0) s.erase(0, 6);
  return s;
}

// The arguments reach snprintf unchecked, so each must have exactly the type its format names;
// hence the casts to int and unsigned in the callers.
template <class... A>
std::string Printed(const char* format, A... args) {
  char buf[320];
  const int n = std::snprintf(buf, sizeof buf, format, args...);
  if (n < 0) return {};
  // snprintf returns the length the whole text would need, not what it stored. A text of 400
  // characters is therefore cut to the 319 that fit before the closing null.
  return std::string(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf - 1);
}

}  // namespace

// What A, B, C and Where mean is settled per kind, here and where the record is made, and the two
// must agree. HookProc, for one, passes mouse, keyboard and wide API as A, B and C.
std::string TraceLineText(const TTraceRecord& r) {
  using K = TTraceKind;
  switch (r.Kind) {
    case K::StartUp: return Printed("start-up: %s", r.A ? "settings file read" : "no settings file, defaults");
    case K::ShutDown: return "shut-down";
    case K::WheelMove:
      return Printed("wheel: %s -%s-> %s", StateName(r.A), EventName(r.B), StateName(r.C));
    case K::ImpossibleEvent:
      return Printed("bug: impossible event %s in state %s", EventName(r.B), StateName(r.A));
    case K::HooksInstalled:
      return Printed("hooks %s (%s API): mouse %s, keyboard %s", r.Where ? r.Where : "installed",
                     r.C ? "wide" : "ANSI", r.A ? "ok" : "FAILED", r.B ? "ok" : "FAILED");
    case K::HooksLost: return "hook watch: the system removed the hooks, installing them again";
    case K::CallbackException:
      return Printed("exception caught in a callback: %s, line %d; its fallback answered", r.Where ? r.Where : "?",
                     static_cast<int>(r.A));
    case K::ThreadEnd:
      return Printed("thread end: %s%s", ThreadName(r.Where).c_str(), r.A ? ", ended by an exception" : "");
    case K::RingDropped:
      // The count comes from C, while A is the kind and B the value, so the arguments do not
      // follow the field order.
      return Printed("input ring full: %d item(s) dropped (kind %d, value 0x%X), the event went through",
                     static_cast<int>(r.C), static_cast<int>(r.A), static_cast<unsigned>(r.B));
    case K::SaveFailed: return Printed("save failed: %s", SaveFailureText(r.A));
    case K::RecordsLost: return Printed("trace: %u record(s) lost, its ring was full", static_cast<unsigned>(r.A));
    case K::LinesLeftOut:
      return Printed("trace: %u line(s) left out by the rate limit", static_cast<unsigned>(r.A));
  }
  // Reached by a kind without a case. With no default above, a compiler that warns about switches
  // can name the one left out.
  return "?";
}

// The fixed widths make lines sort by time as plain text, and the closing blank lets the record's
// text follow directly.
std::string TraceTimeText(int year, int month, int day, int hour, int minute, int second, int ms) {
  return Printed("%04d-%02d-%02d %02d:%02d:%02d.%03d ", year, month, day, hour, minute, second, ms);
}

// Counts in windows that open with a record, not at whole seconds. With a limit of 2, records at
// 0, 100, 200 and 1000 ms give pass, pass, held back, pass, the last in a new window.
bool TTraceLimiter::Admit(const TTraceRecord& r) {
  // These two neither open a window nor use up a place in one.
  if (r.Kind == TTraceKind::StartUp || r.Kind == TTraceKind::ShutDown) return true;
  // TracePut takes the time before it claims a slot, so records of two threads can arrive out of
  // order; one older than the window opens a new window too.
  if (!started_ || r.Ms - windowStart_ >= 1000 || r.Ms < windowStart_) {
    started_ = true;
    windowStart_ = r.Ms;
    inWindow_ = 0;
  }
  if (inWindow_ >= perSecond_) {
    ++leftOut_;
    return false;
  }
  ++inWindow_;
  return true;
}

// Reads and clears, so each held-back line is reported once. The counters are plain fields: this
// and Admit belong on the same thread.
std::uint32_t TTraceLimiter::TakeLeftOut() {
  const std::uint32_t n = leftOut_;
  leftOut_ = 0;
  return n;
}
