#include "puzzles/lights/light_up_scr.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/lights/circle_object.h"
#include "shell/puzzle_kind.h"

namespace lights {
namespace {
CircleObject* CellOf(const plat::NodeRef& r) {
  plat::Node* n = r.get();
  return n ? n->Get<CircleObject>() : nullptr;
}

void Shown(const plat::NodeRef& r, bool on) {
  if (plat::Node* n = r.get()) n->SetActive(on);
}

void ImageOn(const plat::NodeRef& r, bool on) {
  if (plat::Node* n = r.get()) n->SetImageEnabled(on);
}
}  // namespace

CircleObject* LightUpScr::CountCell(int k) const {
  if (k < 0 || k >= static_cast<int>(counts_.size())) return nullptr;
  return CellOf(counts_[static_cast<size_t>(k)]);
}

CircleObject* LightUpScr::Light(int j) const {
  if (j < 0 || j >= static_cast<int>(lights.size())) return nullptr;
  return CellOf(lights[static_cast<size_t>(j)]);
}

Pattern LightUpScr::LitNow() const {
  Pattern lit(lights.size(), false);
  for (size_t j = 0; j < lights.size(); ++j)
    if (CircleObject* c = CellOf(lights[j])) lit[j] = c->Lit();
  return lit;
}

void LightUpScr::FitBoard(int len) {
  plat::Node* g = grids.get();
  if (!g || !g->grid) return;
  g->grid->columns = std::max(1, len);
  float cell = g->grid->cellSize.x, gap = g->grid->spacing.x;
  float side = static_cast<float>(len) * cell + static_cast<float>(std::max(0, len - 1)) * gap;
  g->SetSize({side, side});
  float s = side > boardWidth ? boardWidth / side : 1.f;
  g->SetLocalScale({s, s});
}

void LightUpScr::SetUp(int len, const std::optional<Pattern>& given) {
  plat::Scene& scene = node()->scene();
  hinted_ = -1;
  plat::SetShown(checkGlow, false);
  history.Clear();
  lights.clear();
  countLight.clear();
  counts_.clear();
  for (const plat::NodeRef& r : Co)
    if (plat::Node* n = r.get()) scene.Destroy(n);
  if (len < kMinLen || len > kMaxLen) {
    limit = 0;
    plat::Log("lights: a grid of " + std::to_string(len) + " cells a side is not " +
              std::to_string(kMinLen) + " to " + std::to_string(kMaxLen) + "; no grid is shown");
    return;
  }
  limit = len;
  FitBoard(len);
  countLight.assign(static_cast<size_t>(2 * len - 2), 0);
  plat::Node* parent = grids.get();
  if (!parent || !lig) return;

  plat::Random* random = scene.services().random;
  const Pattern drawn = given    ? *given
                        : random ? DrawPattern(len, *random)
                                 : Pattern(static_cast<size_t>((len - 1) * (len - 1)));
  for (int i = 0; i < len * len; ++i) {
    plat::Node* cellNode = scene.Instantiate(lig, parent);
    Co.push_back(cellNode);
    CircleObject* cell = cellNode->Get<CircleObject>();
    if (!cell) continue;
    CellPlace at = PlaceOf(i, len);
    switch (KindOf(i, len)) {
      case CellKind::kCorner:
        cellNode->name = "corner";
        for (const auto& ch : cellNode->children()) ch->SetActive(false);
        cellNode->SetImageEnabled(false);
        cellNode->SetButtonEnabled(false);
        break;
      case CellKind::kLight: {
        int j = (at.row - 1) * (len - 1) + (at.column - 1);
        cellNode->name = "lamp" + std::to_string(at.row - 1) + "_" + std::to_string(at.column - 1);
        ImageOn(cell->bg, true);
        if (drawn[static_cast<size_t>(j)]) {
          ++countLight[static_cast<size_t>(at.column - 1)];
          ++countLight[static_cast<size_t>(len - 2 + at.row)];
        }
        Shown(cell->t, false);
        cell->toggled = [this, j] { Switched(j); };
        lights.push_back(cellNode);
        break;
      }
      case CellKind::kColumnCount:
      case CellKind::kRowCount: {
        bool column = at.row == 0;
        cellNode->name = column ? "colCount" + std::to_string(at.column - 1)
                                : "rowCount" + std::to_string(at.row - 1);
        ImageOn(cell->bg, true);
        ImageOn(cell->main, false);
        Shown(cell->t, true);
        // Only lamps answer taps.
        cellNode->SetButtonEnabled(false);
        counts_.push_back(cellNode);
        break;
      }
    }
  }
  for (size_t k = 0; k < counts_.size() && k < countLight.size(); ++k)
    if (CircleObject* c = CellOf(counts_[k])) c->ShowCount(countLight[k]);
  for (const plat::NodeRef& r : lights)
    if (CircleObject* c = CellOf(r)) c->SetLit(false);
  ShowMet();
  plat::Log("lights: countLight " + std::to_string(countLight.size()));
}

void LightUpScr::ShowMet() {
  std::vector<bool> met = MetCounts(countLight, LitNow(), limit);
  for (size_t k = 0; k < counts_.size() && k < met.size(); ++k)
    if (CircleObject* c = CellOf(counts_[k])) c->ShowMet(met[k]);
}

void LightUpScr::CheckResult() {
  if (host) host->ClickSound();
  Pattern lit = LitNow();
  Counts counted = CountsOf(lit, limit);
  plat::Log("lights: countLight " + std::to_string(counted.size()));
  Judgement j = Judge(countLight, lit, limit);
  // One pair of lines per entry compared, up to the first that differs.
  size_t compared =
      j.verdict == Verdict::kWrong ? static_cast<size_t>(j.firstMismatch) + 1 : countLight.size();
  for (size_t k = 0; k < compared; ++k) {
    int have = k < counted.size() ? counted[k] : 0;
    plat::Log("lights: res " + std::to_string(k) + " " + std::to_string(have));
    plat::Log("lights: countLight " + std::to_string(k) + " " + std::to_string(countLight[k]));
  }
  if (!host) return;
  if (j.verdict == Verdict::kWrong) host->WrongStat();
  if (j.verdict == Verdict::kRight) {
    // The win stands: nothing is taken back past it.
    history.Seal();
    ClearHint();
    host->RightStat();
  }
}

void LightUpScr::Switched(int j) {
  history.Record(j);
  ClearHint();
  ShowMet();
  if (host) host->BoardChanged();
}

void LightUpScr::Restart() {
  for (const plat::NodeRef& r : lights)
    if (CircleObject* c = CellOf(r)) c->SetLit(false);
  history.Clear();
  ClearHint();
  ShowMet();
  if (host) host->BoardChanged();
}

bool LightUpScr::Undo() {
  std::optional<int> j = history.TakeBack();
  if (!j) return false;
  if (CircleObject* c = Light(*j)) c->SetLit(!c->Lit());
  ClearHint();
  ShowMet();
  if (host) host->BoardChanged();
  return true;
}

void LightUpScr::ClearHint() {
  if (CircleObject* c = Light(hinted_)) plat::SetShown(c->ring, false);
  plat::SetShown(checkGlow, false);
  hinted_ = -1;
}

void LightUpScr::ShowHint() {
  ClearHint();
  std::optional<LampStep> step = NextLamp(countLight, LitNow(), limit);
  if (!step) {
    if (Judge(countLight, LitNow(), limit).verdict == Verdict::kRight) {
      plat::SetShown(checkGlow, true);
    } else {
      plat::Log("lights: no pattern meets these counts; the hint has no lamp to show");
    }
    return;
  }
  if (CircleObject* c = Light(step->lamp)) {
    plat::SetShown(c->ring, true);
    hinted_ = step->lamp;
  }
}

}  // namespace lights
