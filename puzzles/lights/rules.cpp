#include "puzzles/lights/rules.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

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

namespace {
// Whether rows wanting rowWant lamps fit columns still wanting colWant: the greedy fill that
// SolveFromCounts makes, without keeping the pattern.
bool Fits(const std::vector<int>& rowWant, std::vector<int> colWant) {
  for (int need : rowWant) {
    std::sort(colWant.begin(), colWant.end(), std::greater<>());
    if (need > static_cast<int>(colWant.size())) return false;
    for (int k = 0; k < need; ++k) {
      if (colWant[static_cast<size_t>(k)] == 0) return false;
      --colWant[static_cast<size_t>(k)];
    }
  }
  return std::all_of(colWant.begin(), colWant.end(), [](int v) { return v == 0; });
}

// Row by row, every set of columns for the row's lamps that leaves the rest fillable.
struct PatternCounter {
  int m, cap, found = 0;
  std::vector<int> rowWant, colWant;

  void Row(int r) {
    if (found >= cap) return;
    if (r == m) {
      ++found;
      return;
    }
    Choose(r, 0, rowWant[static_cast<size_t>(r)]);
  }
  // The row's lamps still to place, from column c on.
  void Choose(int r, int c, int left) {
    if (found >= cap) return;
    if (left == 0) {
      std::vector<int> rest(rowWant.begin() + r + 1, rowWant.end());
      if (Fits(rest, colWant)) Row(r + 1);
      return;
    }
    if (m - c < left) return;
    if (colWant[static_cast<size_t>(c)] > 0) {
      --colWant[static_cast<size_t>(c)];
      Choose(r, c + 1, left - 1);
      ++colWant[static_cast<size_t>(c)];
    }
    Choose(r, c + 1, left);
  }
};

bool ValidCounts(const Counts& target, int m) {
  if (static_cast<int>(target.size()) != 2 * m) return false;
  return std::all_of(target.begin(), target.end(), [m](int v) { return v >= 0 && v <= m; });
}
}  // namespace

int CountPatterns(const Counts& target, int len, int cap) {
  int m = Side(len);
  if (!ValidCounts(target, m) || cap <= 0) return 0;
  PatternCounter counter{m, cap, 0, Counts(target.begin() + m, target.end()),
                         Counts(target.begin(), target.begin() + m)};
  if (!Fits(counter.rowWant, counter.colWant)) return 0;
  counter.Row(0);
  return counter.found;
}

std::optional<Pattern> NearestPattern(const Counts& target, const Pattern& lit, int len) {
  // A flow from the rows to the columns, one unit per lit lamp: the cheapest full flow, where
  // keeping a lamp the player lit costs -1 and any other costs 0, keeps the most of what is
  // lit and so switches the fewest lamps.
  const int m = Side(len);
  if (!ValidCounts(target, m)) return std::nullopt;
  const int source = 2 * m, sink = 2 * m + 1, nodes = 2 * m + 2;
  struct Edge {
    int to, cap, cost;
  };
  std::vector<Edge> edges;
  std::vector<std::vector<int>> out(static_cast<size_t>(nodes));
  auto add = [&](int a, int b, int cap, int cost) {
    out[static_cast<size_t>(a)].push_back(static_cast<int>(edges.size()));
    edges.push_back({b, cap, cost});
    out[static_cast<size_t>(b)].push_back(static_cast<int>(edges.size()));
    edges.push_back({a, 0, -cost});
  };
  for (int r = 0; r < m; ++r) add(source, r, target[static_cast<size_t>(m + r)], 0);
  for (int c = 0; c < m; ++c) add(m + c, sink, target[static_cast<size_t>(c)], 0);
  std::vector<int> lampEdge(static_cast<size_t>(m * m));
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < m; ++c) {
      size_t j = static_cast<size_t>(r * m + c);
      lampEdge[j] = static_cast<int>(edges.size());
      add(r, m + c, 1, j < lit.size() && lit[j] ? -1 : 0);
    }
  const int want = std::accumulate(target.begin() + m, target.end(), 0);
  int flow = 0;
  constexpr int kFar = std::numeric_limits<int>::max();
  while (flow < want) {
    // The cheapest way one more lamp can go in (Bellman-Ford: the costs may be negative).
    std::vector<int> dist(static_cast<size_t>(nodes), kFar), via(static_cast<size_t>(nodes), -1);
    dist[static_cast<size_t>(source)] = 0;
    for (bool changed = true; changed;) {
      changed = false;
      for (int a = 0; a < nodes; ++a) {
        if (dist[static_cast<size_t>(a)] == kFar) continue;
        for (int e : out[static_cast<size_t>(a)]) {
          const Edge& ed = edges[static_cast<size_t>(e)];
          int d = dist[static_cast<size_t>(a)] + ed.cost;
          if (ed.cap > 0 && d < dist[static_cast<size_t>(ed.to)]) {
            dist[static_cast<size_t>(ed.to)] = d;
            via[static_cast<size_t>(ed.to)] = e;
            changed = true;
          }
        }
      }
    }
    if (dist[static_cast<size_t>(sink)] == kFar) return std::nullopt;
    for (int v = sink; v != source;) {
      int e = via[static_cast<size_t>(v)];
      --edges[static_cast<size_t>(e)].cap;
      ++edges[static_cast<size_t>(e ^ 1)].cap;
      v = edges[static_cast<size_t>(e ^ 1)].to;
    }
    ++flow;
  }
  Pattern p(static_cast<size_t>(m * m), false);
  for (size_t j = 0; j < p.size(); ++j) p[j] = edges[static_cast<size_t>(lampEdge[j])].cap == 0;
  // The columns must be full too: the rows' total and the columns' differ otherwise.
  if (CountsOf(p, len) != target) return std::nullopt;
  return p;
}

std::optional<LampStep> NextLamp(const Counts& target, const Pattern& lit, int len) {
  std::optional<Pattern> goal = NearestPattern(target, lit, len);
  if (!goal) return std::nullopt;
  auto litAt = [&](size_t j) { return j < lit.size() && lit[j]; };
  for (size_t j = 0; j < goal->size(); ++j)
    if ((*goal)[j] && !litAt(j)) return LampStep{static_cast<int>(j), true};
  for (size_t j = 0; j < goal->size(); ++j)
    if (!(*goal)[j] && litAt(j)) return LampStep{static_cast<int>(j), false};
  return std::nullopt;
}

int ReasoningCells(const Counts& target, int len) {
  const int m = Side(len);
  if (!ValidCounts(target, m)) return 0;
  auto open = [m](int v) { return v != 0 && v != m; };
  int cells = 0;
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < m; ++c)
      cells += open(target[static_cast<size_t>(m + r)]) && open(target[static_cast<size_t>(c)]);
  return cells;
}

std::string PatternText(const Pattern& lit) {
  std::string text;
  for (bool on : lit) text += on ? '1' : '0';
  return text;
}

Pattern ReadPattern(const std::string& text, int len) {
  const int m = Side(len);
  if (static_cast<int>(text.size()) != m * m)
    throw std::invalid_argument("a pattern of " + std::to_string(text.size()) +
                                " lamps for a grid of " + std::to_string(m * m));
  Pattern p;
  for (char ch : text) {
    if (ch != '0' && ch != '1')
      throw std::invalid_argument(std::string("a pattern holds '") + ch + "', not 0 or 1");
    p.push_back(ch == '1');
  }
  return p;
}

std::string Generate(uint64_t seed, int grade) {
  grade = std::clamp(grade, 0, kGradeCount - 1);
  const GradeBand& band = kGradeBands[grade];
  const int m = band.len - 1;
  plat::PortableRandom random(seed * kGradeCount + static_cast<uint64_t>(grade));
  // Counts admit one pattern exactly when the rows' lamp sets nest (no two rows and two
  // columns form a pair of crossed lamps that could swap). Such a pattern is a staircase,
  // rows longest first, in shuffled rows and columns.
  std::vector<int> rows(static_cast<size_t>(m)), cols(static_cast<size_t>(m));
  for (int attempt = 0; attempt < 100000; ++attempt) {
    std::vector<int> lengths(static_cast<size_t>(m));
    for (int& l : lengths) l = random.Range(0, m + 1);
    std::iota(rows.begin(), rows.end(), 0);
    std::iota(cols.begin(), cols.end(), 0);
    random.Shuffle(rows.begin(), rows.end());
    random.Shuffle(cols.begin(), cols.end());
    Pattern p(static_cast<size_t>(m * m), false);
    for (int r = 0; r < m; ++r)
      for (int k = 0; k < lengths[static_cast<size_t>(r)]; ++k)
        p[static_cast<size_t>(rows[static_cast<size_t>(r)] * m + cols[static_cast<size_t>(k)])] =
            true;
    const Counts counts = CountsOf(p, band.len);
    const int reasoning = ReasoningCells(counts, band.len);
    if (reasoning < band.minReasoning || reasoning > band.maxReasoning) continue;
    if (CountPatterns(counts, band.len, 2) != 1) continue;
    return "5," + std::to_string(band.len) + "," + PatternText(p);
  }
  throw std::logic_error("lights: no grid of grade " + std::string(band.name));
}

}  // namespace lights
