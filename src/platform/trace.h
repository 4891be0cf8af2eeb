// The trace a user can switch on to tell us what went wrong ([Common] Trace=1):
// any thread, hook calls included, hands one fixed-size record to a
// lock-free ring; the trace writer's own thread turns the records into
// lines of Movaly.log. Off, a call costs one relaxed load and a branch.
#pragma once

#include <atomic>
#include <cstdint>

enum class TTraceKind : std::uint8_t {
  StartUp,            // a: 1 when a settings file was found
  ShutDown,
  WheelMove,          // a from, b event, c to (the wheel machine's states and events)
  ImpossibleEvent,    // a state, b event
  HooksInstalled,     // a mouse hook made, b keyboard hook made, c 1 wide-character API; where: installed/reinstalled
  HooksLost,          // the hook watch found the hooks removed by the system
  CallbackException,  // a line; where: the function whose callback caught it
  ThreadEnd,          // a 1 when an exception ended it; where: its name
  RingDropped,        // a item kind, b value, c how many items
  SaveFailed,         // a why (TTraceSaveFailure)
  // Made by the writer itself.
  RecordsLost,        // a how many records found the trace ring full
  LinesLeftOut,       // a how many lines the rate limit held back
};

enum TTraceSaveFailure : std::int32_t { tsfUnreadable = 1, tsfNotWritten = 2, tsfException = 3 };

// Trivially copyable: the hook path fills one on its stack. `where` points
// at text of static storage only (a literal, a source location).
struct TTraceRecord {
  std::int64_t Ms = 0;  // steady clock, milliseconds
  const char* Where = nullptr;
  std::int32_t A = 0, B = 0, C = 0;
  TTraceKind Kind = TTraceKind::StartUp;
};

// Set while the writer runs; read without ordering on every trace point.
extern std::atomic<bool> TraceOn;

// Stamps and queues one record; drops and counts it when the ring is full.
// Never allocates, formats or waits.
void TracePut(TTraceKind kind, std::int32_t a, std::int32_t b, std::int32_t c, const char* where);

inline void Trace(TTraceKind kind, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0,
                  const char* where = nullptr) {
  if (TraceOn.load(std::memory_order_relaxed)) TracePut(kind, a, b, c, where);
}
