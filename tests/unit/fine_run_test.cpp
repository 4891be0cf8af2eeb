// The sender's fine wheel items: one event per axis per gap, what waits for
// the gap added into the axis's next event, the order of everything else kept.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fake_window.h"
#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/smooth_scroll.h"
#include "platform/input_codes.h"
#include "ring_items.h"

namespace {

constexpr std::int64_t kNow = 1'000'000;

struct Item {
  std::int32_t kind, value;
  bool fine = true;
};

// What comes into the ring while the sender naps, and whether the nap ends
// by a stop request.
std::vector<Item> g_arriving;
bool g_stop = false;
unsigned g_napped = 0;

void Put(const Item& it) {
  if (it.fine)
    ASSERT_TRUE(QueueFineWheel(it.kind, it.value));
  else
    ASSERT_TRUE(QueueInput(it.kind, it.value));
}

bool FakeNap(unsigned ms) {
  g_napped += ms;
  if (g_stop) return false;
  fake::NowUs += static_cast<std::int64_t>(ms) * 1000;
  for (const Item& it : g_arriving) Put(it);
  g_arriving.clear();
  return true;
}

TEST(FineRun, OnePassSendsTheHeadAtOnceOrWaitsAndSumsItsRun) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> sinceV, sinceH;  // µs since each axis's last fine event; none: never
    std::vector<Item> ring, arriving;
    std::vector<plat::MouseInput> injected;      // (flags, data)
    std::vector<Item> left;
    unsigned napped = 0;
    bool stop = false;
  };
  const std::uint32_t V = codes::kFlagWheel, H = codes::kFlagHWheel;
  const Case cases[] = {
      {"a due item goes at once, alone", {}, {}, {{qkWheel, 10}, {qkWheel, 20}}, {}, {{V, 10}}, {{qkWheel, 20}}},
      {"a gap passed long ago counts as due", 4000, {}, {{qkWheel, -7}}, {}, {{V, -7}}, {}},
      {"a held item waits out the gap and takes its axis's run with it", 1000, {}, {{qkWheel, 10}, {qkWheel, 20}, {qkWheel, -5}},
       {}, {{V, 25}}, {}, 3},
      {"what comes during the wait joins, the other axis too when it is due", 1500, 9000, {{qkWheel, 10}},
       {{qkWheel, 7}, {qkHWheel, 4}, {qkWheel, 1}}, {{V, 18}, {H, 4}}, {}, 3},
      {"a button ends the run", 1000, {}, {{qkWheel, 10}, {qkButton, 0x2, false}, {qkWheel, 5}}, {}, {{V, 10}},
       {{qkButton, 0x2, false}, {qkWheel, 5}}, 3},
      {"a notch item ends the run", 1000, {}, {{qkWheel, 10}, {qkWheel, 120, false}}, {}, {{V, 10}},
       {{qkWheel, 120, false}}, 3},
      {"the other axis still in its gap ends the run", 1000, 500, {{qkWheel, 10}, {qkHWheel, 3}, {qkWheel, 5}}, {},
       {{V, 10}}, {{qkHWheel, 3}, {qkWheel, 5}}, 3},
      {"units that cancel out send nothing", 1000, {}, {{qkWheel, 10}, {qkWheel, -10}}, {}, {}, {}, 3},
      {"one event never carries more than a short holds", 1000, {}, {{qkWheel, 20000}, {qkWheel, 5000}}, {},
       {{V, 20000}}, {{qkWheel, 5000}}, 3},
      {"a stop request leaves the held item first", 1000, {}, {{qkWheel, 10}, {qkWheel, 5}}, {}, {},
       {{qkWheel, 10}, {qkWheel, 5}}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetHookEngine();
    fake::Injections.clear();
    fake::NowUs = kNow;
    EngineHost.SenderNap = FakeNap;
    g_arriving = c.arriving;
    g_stop = c.stop;
    g_napped = 0;
    for (int axis = 0; axis < 2; ++axis)
      if (const auto& since = axis == 0 ? c.sinceV : c.sinceH) {
        Ring.FineSent[axis] = true;
        Ring.FineSentUs[axis] = kNow - *since;
      }
    for (const Item& it : c.ring) Put(it);
    EXPECT_EQ(SenderPass(), !c.stop);
    std::vector<plat::MouseInput> injected;
    for (const auto& call : fake::Injections) injected.insert(injected.end(), call.inputs.begin(), call.inputs.end());
    EXPECT_EQ(injected, c.injected);
    std::vector<TInputQueueItem> left;
    for (const Item& it : c.left) left.push_back({it.kind, it.value, it.fine});
    EXPECT_EQ(PendingRingItems(), left);
    EXPECT_EQ(g_napped, c.napped);
  }
  ResetHookEngine();
}

// After an event the axis's next item waits the whole gap; after a wait
// that the clock overtook, it goes as soon as the sender looks.
TEST(FineRun, EventsOfAnAxisKeepTheGapWhateverTheNaps) {
  ResetHookEngine();
  fake::NowUs = kNow;
  fake::Injections.clear();
  EngineHost.SenderNap = FakeNap;
  g_stop = false;
  std::vector<std::int64_t> at;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(QueueFineWheel(qkWheel, 3));
    ASSERT_TRUE(QueueFineWheel(qkHWheel, -3));
    const std::size_t before = fake::Injections.size();
    while (SenderPass()) {
    }
    for (std::size_t k = before; k < fake::Injections.size(); ++k) at.push_back(fake::NowUs);
    fake::NowUs += 700 * (i % 5);  // the moves come at uneven times
  }
  ASSERT_EQ(at.size(), 24u);
  for (std::size_t k = 2; k < at.size(); ++k) EXPECT_GE(at[k] - at[k - 2], kSmoothGapUs) << k;
  ResetHookEngine();
}

}  // namespace
