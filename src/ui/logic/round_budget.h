// How much building one round on the main thread may take. The round takes
// pieces (a control, a finishing step) one by one; a piece cannot be split,
// so the next one starts only if the round, with that piece at the longest
// its kind has taken so far, still ends within the budget. Stopping once
// the budget is spent instead would let the last piece begun run past it
// by its whole length (a combo box: 10-30 ms under Wine). Portable.
#pragma once

#include <algorithm>
#include <map>

class TRoundBudget {
 public:
  // firstGuessMs: what a kind not seen yet is taken to cost.
  TRoundBudget(double budgetMs, double firstGuessMs) : budget_(budgetMs), guess_(firstGuessMs) {}

  // Whether a piece of this kind may start, elapsedMs into a round that has
  // taken piecesDone pieces. The first piece of a round always may.
  bool Fits(int kind, double elapsedMs, int piecesDone) const {
    return piecesDone == 0 || elapsedMs + Expected(kind) <= budget_;
  }
  void Record(int kind, double ms) {
    auto [it, fresh] = longest_.try_emplace(kind, ms);
    if (!fresh) it->second = std::max(it->second, ms);
  }
  double Expected(int kind) const {
    const auto it = longest_.find(kind);
    return it == longest_.end() ? guess_ : it->second;
  }
  double Budget() const { return budget_; }

 private:
  double budget_, guess_;
  std::map<int, double> longest_;  // by kind: the longest piece seen
};
