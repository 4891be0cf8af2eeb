// What the trace writer needs apart from Windows: the ring that carries
// records from any thread to it, the text of each record, and the rate
// limit that keeps a storm of events from filling the disk.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/trace.h"

// A bounded ring of many writers and one reader. A writer claims a slot by
// one compare-exchange of the write position and publishes it through the
// slot's sequence number; a full ring never waits, it drops and counts.
template <std::size_t N>
class TTraceRing {
  static_assert(N >= 2 && (N & (N - 1)) == 0, "a power of two");

 public:
  TTraceRing() {
    for (std::size_t i = 0; i < N; ++i) slots_[i].seq.store(i, std::memory_order_relaxed);
  }

  bool Put(const TTraceRecord& r) {
    std::size_t pos = write_.load(std::memory_order_relaxed);
    for (;;) {
      Slot& s = slots_[pos & (N - 1)];
      const std::size_t seq = s.seq.load(std::memory_order_acquire);
      const auto diff = static_cast<std::ptrdiff_t>(seq - pos);
      if (diff == 0) {
        if (write_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
          s.record = r;
          s.seq.store(pos + 1, std::memory_order_release);
          return true;
        }
      } else if (diff < 0) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
      } else {
        pos = write_.load(std::memory_order_relaxed);
      }
    }
  }

  // The reader's side: one thread only.
  bool Take(TTraceRecord& r) {
    Slot& s = slots_[read_ & (N - 1)];
    if (s.seq.load(std::memory_order_acquire) != read_ + 1) return false;
    r = s.record;
    s.seq.store(read_ + N, std::memory_order_release);
    ++read_;
    return true;
  }

  // Whether Take would find a record; the reader's side too.
  bool Ready() const { return slots_[read_ & (N - 1)].seq.load(std::memory_order_acquire) == read_ + 1; }

  // Records dropped since the last call.
  std::uint32_t TakeDropped() { return dropped_.exchange(0, std::memory_order_relaxed); }

 private:
  struct Slot {
    std::atomic<std::size_t> seq{0};
    TTraceRecord record;
  };
  std::array<Slot, N> slots_;
  std::atomic<std::size_t> write_{0};
  std::size_t read_ = 0;
  std::atomic<std::uint32_t> dropped_{0};
};

// Room for the bursts a wheel-mode cycle makes (a handful of records) many
// times over; the writer empties it every tenth of a second.
constexpr std::size_t TraceRingSize = 1024;
TTraceRing<TraceRingSize>& TheTraceRing();

// How a record wakes the writer: it sets TraceWriterWaiting before it looks
// at the ring a last time and sleeps; TracePut, once its record is in, takes
// the flag and calls TraceWakeWriter (which only signals). So the writer
// sleeps while nothing is traced, and a burst costs one signal.
extern std::atomic<bool> TraceWriterWaiting;
extern std::atomic<void (*)()> TraceWakeWriter;

// The steady clock in milliseconds, as records carry it.
std::int64_t TraceNowMs();

// "what: details" of one record, without time or line end; UTF-8.
std::string TraceLineText(const TTraceRecord& r);
// "2027-01-04 22:10:00.123 " from local-time fields.
std::string TraceTimeText(int year, int month, int day, int hour, int minute, int second, int ms);

// At most `perSecond` lines in any second of the records' own clock; start
// and shut-down always pass, so a run's ends are always in the file.
class TTraceLimiter {
 public:
  explicit TTraceLimiter(std::uint32_t perSecond) : perSecond_(perSecond) {}
  bool Admit(const TTraceRecord& r);
  // Lines held back since the last call.
  std::uint32_t TakeLeftOut();

 private:
  std::uint32_t perSecond_;
  bool started_ = false;
  std::int64_t windowStart_ = 0;
  std::uint32_t inWindow_ = 0;
  std::uint32_t leftOut_ = 0;
};
