// The trace's portable half: the ring many threads write and one reads, the
// text of each record and the rate limit.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "engine_reset.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/wheel_machine.h"
#include "shell/logic/trace_log.h"

namespace {

// Sets the record's time by hand, so the limiter cases can place records in a chosen millisecond
// without waiting on a clock.
TTraceRecord Rec(TTraceKind k, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0, const char* where = nullptr,
                 std::int64_t ms = 0) {
  TTraceRecord r;
  r.Kind = k, r.A = a, r.B = b, r.C = c, r.Where = where, r.Ms = ms;
  return r;
}

TEST(TraceRing, KeepsOrderDropsAndCountsWhenFullAndIsReusedAfterwards) {
  TTraceRing<4> ring;
  // With four slots, puts 0 to 3 succeed and 4 and 5 are refused. A full ring turns away the
  // newcomer and keeps what it holds, so the reads below give 0 to 3.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ring.Put(Rec(TTraceKind::RingDropped, i)), i < 4) << i;
  EXPECT_EQ(ring.TakeDropped(), 2u);
  // Reading the dropped count also clears it, so each loss is reported once.
  EXPECT_EQ(ring.TakeDropped(), 0u);
  TTraceRecord r;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ring.Take(r));
    EXPECT_EQ(r.A, i);
  }
  EXPECT_FALSE(ring.Take(r));
  // Round the ring several times: the slots' sequence numbers move on.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(ring.Put(Rec(TTraceKind::RingDropped, 100 + i)));
    ASSERT_TRUE(ring.Take(r));
    EXPECT_EQ(r.A, 100 + i);
  }
}

// Every record put is either read once, intact, or counted as dropped.
TEST(TraceRing, ManyWritersAgainstOneReaderLoseNothingUncounted) {
  // Being static, the ring keeps its contents if the test is repeated in one process. The full
  // drain and the TakeDropped call below leave it clean for that.
  static TTraceRing<64> ring;
  constexpr int kThreads = 4, kEach = 20000;
  std::atomic<int> done{0};
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t, &done] {
      // C repeats what A and B say, so a record mixed from two writes shows up. Writer 2's item 5
      // carries 2 * 20000 + 5 = 40005, a value no other record has.
      for (int i = 0; i < kEach; ++i) ring.Put(Rec(TTraceKind::WheelMove, t, i, t * kEach + i));
      ++done;
    });
  std::set<std::int32_t> seen;
  std::vector<std::int32_t> last(kThreads, -1);
  bool inOrder = true, intact = true;
  TTraceRecord r;
  for (;;) {
    // Must be read before the drain. Read after it, a writer could put its last records and finish
    // in between, and the loop would end with them still in the ring.
    const bool finished = done.load() == kThreads;
    while (ring.Take(r)) {
      intact = intact && r.C == r.A * kEach + r.B;
      // Greater, not exactly one more: dropped records leave gaps in a writer's numbers. Starting
      // from -1 lets item 0 pass.
      inOrder = inOrder && r.B > last[r.A];
      last[r.A] = r.B;
      seen.insert(r.C);
    }
    if (finished) break;
  }
  for (auto& w : writers) w.join();
  EXPECT_TRUE(intact);
  EXPECT_TRUE(inOrder) << "one writer's records came out of order";
  // The set holds a record read twice only once, so a duplicate cannot make up for a lost one in
  // the sum of 80000.
  EXPECT_EQ(seen.size() + ring.TakeDropped(), static_cast<std::size_t>(kThreads * kEach));
}

// The numbers in a record are turned into names here, and a state or event without one reads as
// "?", as with 7 and 99. A thread's type name may carry a length in front, which is cut off:
// "16TACFSndInpThread" and a bare name both come out plain.
TEST(TraceLineText, EachKindReadsAsALine) {
  const struct {
    TTraceRecord r;
    const char* want;
  } cases[] = {
      {Rec(TTraceKind::StartUp, 1), "start-up: settings file read"},
      {Rec(TTraceKind::StartUp, 0), "start-up: no settings file, defaults"},
      {Rec(TTraceKind::ShutDown), "shut-down"},
      {Rec(TTraceKind::WheelMove, wsArmed, static_cast<int>(TWheelEvent::WheelRelease), wsWheel),
       "wheel: armed -WheelRelease-> wheel"},
      {Rec(TTraceKind::WheelMove, wsCancelled, static_cast<int>(TWheelEvent::ReplayDone), wsPassThrough),
       "wheel: cancelled -ReplayDone-> pass-through"},
      {Rec(TTraceKind::WheelMove, 7, 99, wsIdle), "wheel: ? -?-> idle"},
      {Rec(TTraceKind::ImpossibleEvent, wsIdle, static_cast<int>(TWheelEvent::StartTimeout)),
       "bug: impossible event StartTimeout in state idle"},
      {Rec(TTraceKind::HooksInstalled, 1, 0, 1, "reinstalled"), "hooks reinstalled (wide API): mouse ok, keyboard FAILED"},
      {Rec(TTraceKind::HooksLost), "hook watch: the system removed the hooks, installing them again"},
      {Rec(TTraceKind::CallbackException, 42, 0, 0, "LRESULT WndProc(HWND)"),
       "exception caught in a callback: LRESULT WndProc(HWND), line 42; its fallback answered"},
      {Rec(TTraceKind::ThreadEnd, 1, 0, 0, "16TACFSndInpThread"), "thread end: TACFSndInpThread, ended by an exception"},
      {Rec(TTraceKind::ThreadEnd, 0, 0, 0, "TACFRegMonThread"), "thread end: TACFRegMonThread"},
      {Rec(TTraceKind::RingDropped, 3, 0x8002, 1),
       "input ring full: 1 item(s) dropped (kind 3, value 0x8002), the event went through"},
      {Rec(TTraceKind::SaveFailed, tsfNotWritten), "save failed: the file could not be written"},
      {Rec(TTraceKind::RecordsLost, 12), "trace: 12 record(s) lost, its ring was full"},
      {Rec(TTraceKind::LinesLeftOut, 7), "trace: 7 line(s) left out by the rate limit"},
  };
  for (const auto& c : cases) EXPECT_EQ(TraceLineText(c.r), c.want);
  // Fields are padded to a fixed width, and the trailing space separates the time from the line's
  // text.
  EXPECT_EQ(TraceTimeText(2027, 1, 4, 9, 5, 3, 7), "2027-01-04 09:05:03.007 ");
}

TEST(TraceLimiter, AdmitsThePerSecondCountThenCountsTheRestButNeverHoldsBackTheEnds) {
  TTraceLimiter limit(3);
  int admitted = 0;
  for (int i = 0; i < 10; ++i) admitted += limit.Admit(Rec(TTraceKind::WheelMove, 0, 0, 0, nullptr, 1000 + i));
  EXPECT_EQ(admitted, 3);
  // The allowance of 3 is already spent, yet both ends pass. They do not add to the left-out count
  // either, which stays at 10 - 3 = 7.
  EXPECT_TRUE(limit.Admit(Rec(TTraceKind::ShutDown, 0, 0, 0, nullptr, 1010)));
  EXPECT_TRUE(limit.Admit(Rec(TTraceKind::StartUp, 0, 0, 0, nullptr, 1011)));
  EXPECT_EQ(limit.TakeLeftOut(), 7u);
  EXPECT_EQ(limit.TakeLeftOut(), 0u);
  // Taking the left-out count does not renew the allowance: 1999 still belongs to the second that
  // began at 1000.
  EXPECT_FALSE(limit.Admit(Rec(TTraceKind::WheelMove, 0, 0, 0, nullptr, 1999)));
  // The next second opens a new allowance.
  EXPECT_TRUE(limit.Admit(Rec(TTraceKind::WheelMove, 0, 0, 0, nullptr, 2000)));
}

// The trace points in the engine itself, with the trace on: what reaches
// the ring, and nothing at all with it off.
TEST(TracePoints, AnImpossibleEventAndADroppedRingItemPutTheirRecords) {
  // Serves twice in each pass: first to throw away leftovers from earlier work, then to collect
  // what the trace points put.
  const auto drained = [] {
    std::vector<TTraceRecord> out;
    TTraceRecord r;
    while (TheTraceRing().Take(r)) out.push_back(r);
    return out;
  };
  for (const bool on : {false, true}) {
    ResetEngineForTest();
    drained();
    TraceOn = on;
    WheelOnEvent(TWheelEvent::StartTimeout);  // idle never has the start timer running
    // Stops at the first refusal, so exactly one item is dropped. With the impossible event before
    // it, that makes the two records expected below.
    while (QueueInput(qkButton, 0x1000)) {
    }
    TraceOn = false;
    const auto got = drained();
    if (!on) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    // An ASSERT, because the checks after it index got[0] and got[1].
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Kind, TTraceKind::ImpossibleEvent);
    EXPECT_EQ(TraceLineText(got[0]), "bug: impossible event StartTimeout in state idle");
    EXPECT_EQ(got[1].Kind, TTraceKind::RingDropped);
    EXPECT_EQ(got[1].A, qkButton);
    EXPECT_EQ(got[1].B, 0x1000);
  }
  // The last pass leaves the input ring full, which would spill into later tests.
  ResetEngineForTest();
}

// The writer sleeps until a record comes: the first record after it said so
// wakes it, once, after the record is in the ring; records while it is awake
// wake nothing.
TEST(TracePoints, TheFirstRecordAfterTheWriterSleepsWakesItOnce) {
  // The wake lambda captures nothing, so what it reports goes through statics. They outlive the
  // test, hence the reset of the count.
  static int wakes;
  static bool recordWasIn;
  wakes = 0;
  TTraceRecord r;
  while (TheTraceRing().Take(r)) {
  }
  TraceWakeWriter = [] {
    ++wakes;
    recordWasIn = TheTraceRing().Ready();
  };
  TracePut(TTraceKind::HooksLost, 0, 0, 0, nullptr);
  EXPECT_EQ(wakes, 0) << "woken while awake";
  // The test plays the writer going to sleep. The next put wakes it and clears this flag, so the
  // put after that finds it clear and wakes nothing.
  TraceWriterWaiting = true;
  TracePut(TTraceKind::HooksLost, 0, 0, 0, nullptr);
  TracePut(TTraceKind::HooksLost, 0, 0, 0, nullptr);
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(recordWasIn);
  EXPECT_FALSE(TraceWriterWaiting);
  // The hook is global: left set, it would go on counting wakes for later tests.
  TraceWakeWriter = nullptr;
  while (TheTraceRing().Take(r)) {
  }
}

}  // namespace
