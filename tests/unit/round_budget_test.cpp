// When a building round on the main thread starts its next piece: only if
// the round still ends within its budget with that piece at its longest.
#include <gtest/gtest.h>

#include <vector>

#include "ui/logic/round_budget.h"

namespace {

enum : int { kLabel = 1, kCombo = 2, kShow = 3 };

struct TCase {
  const char* what;
  std::vector<std::pair<int, double>> seen;  // pieces measured before
  int kind;
  double elapsed;
  int done;
  bool fits;
};

TEST(RoundBudget, StartsAPieceOnlyIfTheRoundStillEndsWithinItsBudget) {
  const TCase cases[] = {
      {"the first piece of a round always runs, however long", {{kCombo, 80}}, kCombo, 0, 0, true},
      {"an unseen kind is taken at the first guess", {}, kLabel, 9, 3, true},
      {"the first guess too must fit", {}, kLabel, 11, 3, false},
      // Stopping only once the budget is spent would start this combo at
      // 19 ms and end the round near 34 ms.
      {"a combo box of 15 ms does not start 19 ms in", {{kCombo, 15}}, kCombo, 19, 2, false},
      {"it starts while it still fits", {{kCombo, 15}}, kCombo, 3, 1, true},
      {"exactly at the budget still fits", {{kCombo, 15}}, kCombo, 5, 1, true},
      {"the longest of a kind counts, not the last", {{kCombo, 18}, {kCombo, 4}}, kCombo, 5, 1, false},
      {"kinds are apart: a slow combo does not hold a label back", {{kCombo, 30}, {kLabel, 1}}, kLabel, 18, 6, true},
      {"a slow show step waits for a round of its own", {{kShow, 12}}, kShow, 9, 4, false},
  };
  for (const TCase& c : cases) {
    TRoundBudget b(20, 10);
    for (const auto& [kind, ms] : c.seen) b.Record(kind, ms);
    EXPECT_EQ(b.Fits(c.kind, c.elapsed, c.done), c.fits) << c.what;
  }
}

}  // namespace
