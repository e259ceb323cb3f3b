#include "puzzles/lights/rules.h"

#include <algorithm>
#include <numeric>

#include "platform/random.h"

namespace lights {
namespace {
int Side(int len) {
  return std::max(0, len - 1);
}
}  // namespace

CellPlace PlaceOf(int i, int len) {
  if (len <= 0) return {};
  return {i / len, i - len * (i / len)};
}

CellKind KindOf(int i, int len) {
  CellPlace p = PlaceOf(i, len);
  if (p.row == 0 && p.column == 0) return CellKind::kCorner;
  if (p.row == 0) return CellKind::kColumnCount;
  if (p.column == 0) return CellKind::kRowCount;
  return CellKind::kLight;
}

Pattern DrawPattern(int len, plat::Random& random) {
  int m = Side(len);
  Pattern lit(static_cast<size_t>(m * m));
  for (size_t j = 0; j < lit.size(); ++j) lit[j] = random.Range(0, 2) == 1;
  return lit;
}

Counts CountsOf(const Pattern& lit, int len) {
  int m = Side(len);
  Counts c(static_cast<size_t>(2 * m), 0);
  int n = std::min(static_cast<int>(lit.size()), m * m);
  for (int j = 0; j < n; ++j) {
    if (!lit[static_cast<size_t>(j)]) continue;
    int a = j / m;
    ++c[static_cast<size_t>(j - a * m)];
    ++c[static_cast<size_t>(a + m)];
  }
  return c;
}

std::vector<bool> MetCounts(const Counts& target, const Pattern& lit, int len) {
  Counts now = CountsOf(lit, len);
  std::vector<bool> met(target.size(), false);
  for (size_t k = 0; k < target.size() && k < now.size(); ++k) met[k] = now[k] == target[k];
  return met;
}

Judgement Judge(const Counts& target, const Pattern& lit, int len) {
  Counts now = CountsOf(lit, len);
  if (target.empty()) return {};
  for (size_t k = 0; k < target.size(); ++k)
    if (k >= now.size() || now[k] != target[k]) return {Verdict::kWrong, static_cast<int>(k)};
  return {Verdict::kRight, -1};
}

std::optional<Pattern> SolveFromCounts(const Counts& target, int len) {
  int m = Side(len);
  if (static_cast<int>(target.size()) != 2 * m) return std::nullopt;
  for (int v : target)
    if (v < 0 || v > m) return std::nullopt;
  Counts wantCol(target.begin(), target.begin() + m);
  Pattern lit(static_cast<size_t>(m * m), false);
  std::vector<int> order(static_cast<size_t>(m));
  for (int r = 0; r < m; ++r) {
    // The columns that still want the most go first; ties keep the left one first.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return wantCol[static_cast<size_t>(a)] > wantCol[static_cast<size_t>(b)];
    });
    int need = target[static_cast<size_t>(m + r)];
    for (int k = 0; k < need; ++k) {
      int c = order[static_cast<size_t>(k)];
      if (wantCol[static_cast<size_t>(c)] == 0) return std::nullopt;
      --wantCol[static_cast<size_t>(c)];
      lit[static_cast<size_t>(r * m + c)] = true;
    }
  }
  for (int v : wantCol)
    if (v != 0) return std::nullopt;
  return lit;
}

}  // namespace lights
