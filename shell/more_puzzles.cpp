#include "shell/more_puzzles.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <utility>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "shell/level_record.h"
#include "shell/sound_control.h"
#include "shell/style.h"
#include "shell/uis.h"

namespace shell {

namespace {
using plat::Node;

constexpr float kTopBarY = 580;
constexpr int kGradesPerRow = 4;
// The list's rows: roomy while the kinds fit so, tighter once they would run under the banner.
struct RowLook {
  float nameToGrades, gradeHeight, rowStep, afterKind;
};
constexpr RowLook kRoomy{100, 116, 130, 40};
constexpr RowLook kTight{70, 100, 108, 2};
constexpr float kListTop = 470, kTightListTop = 490, kListBottom = -540;

// A grade's name as a key part: "Very hard" -> "veryhard".
std::string KeyPart(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out.empty() ? "grade" : out;
}

std::string SolvedLine(int n) {
  return std::to_string(n) + " solved";
}
}  // namespace

std::string MorePuzzles::SolvedKey(const std::string& panel, const std::string& grade) {
  return "more." + panel + "." + KeyPart(grade);
}

std::string MorePuzzles::SeedKey(const std::string& panel, const std::string& grade) {
  return SolvedKey(panel, grade) + ".seed";
}

plat::SettingsStore& MorePuzzles::settings() const {
  return *node()->scene().services().settings;
}

void MorePuzzles::Build(Node* game, Node* home, plat::Resources& res) {
  res_ = &res;
  Node* s = plat::AddPanel(game, "moreScene");
  plat::AddImage(s, "background", res.GetSprite("UI/bg_game"), {0, 0}, {720, 1280});
  Node* bar =
      plat::AddImage(s, "titlebar", res.GetSprite("UI/titlebar"), {0, kTopBarY}, {720, 120});
  Node* title = plat::AddLabel(s, "title", "More puzzles", 50, {0, kTopBarY}, {470, 100});
  bar->rect.edge = title->rect.edge = plat::ScreenEdge::kTop;
  title->text->outline = kTextShadow;
  list = plat::AddPanel(s, "list");
  s->SetActive(false);
  screen = s;

  Node* more = plat::AddButton(
      home, "moreBt", res.GetSprite("UI/btn_blue"), {0, -352}, {360, 84}, [this] { OpenScreen(); },
      "More puzzles", 38);
  more->SetActive(false);
  moreBt = more;
  Node* daily = plat::AddButton(home, "dailyBt", res.GetSprite("UI/btn_blue"), {0, -250},
                                {480, 104}, [this] { OpenDaily(); });
  Node* heading = plat::AddLabel(daily, "heading", "Daily puzzle", 38, {0, 18}, {440, 52});
  heading->text->outline = kTextShadow;
  dailyLine = plat::AddLabel(daily, "line", "", 26, {0, -24}, {440, 36});
  daily->SetActive(false);
  dailyBt = daily;
}

void MorePuzzles::SetKinds(const std::vector<const PuzzleKind*>& kinds) {
  sources_.clear();
  for (const PuzzleKind* k : kinds) {
    if (k->grades.empty() || !k->generate) continue;
    sources_.push_back(
        {k->type, k->panelName, k->name.empty() ? k->panelName : k->name, k->grades, k->generate});
  }
  std::sort(sources_.begin(), sources_.end(),
            [](const Source& a, const Source& b) { return a.type < b.type; });
  AddRows();
  plat::SetShown(moreBt, !sources_.empty());
  plat::SetShown(dailyBt, !sources_.empty());
  Refresh();
}

// Per kind: its name, then its grades in rows, each button showing the count solved.
void MorePuzzles::AddRows() {
  Node* l = list.get();
  if (!l || !res_) return;
  auto heightOf = [](const RowLook& look, const Source& src) {
    size_t rows = (src.grades.size() + kGradesPerRow - 1) / kGradesPerRow;
    return look.nameToGrades + static_cast<float>(rows) * look.rowStep + look.afterKind;
  };
  float roomy = 0;
  for (const Source& src : sources_) roomy += heightOf(kRoomy, src);
  bool fits = kListTop - roomy >= kListBottom;
  const RowLook& look = fits ? kRoomy : kTight;
  plat::Vec2 gradeSize{160, look.gradeHeight};
  float y = fits ? kListTop : kTightListTop;
  for (size_t i = 0; i < sources_.size(); ++i) {
    const Source& src = sources_[i];
    Node* block = plat::AddPanel(l, src.panel, {720, 0}, {0, 0});
    Node* name = plat::AddLabel(block, "name", src.name, 44, {0, y}, {640, 60});
    name->text->outline = kTextShadow;
    y -= look.nameToGrades;
    for (size_t g = 0; g < src.grades.size(); ++g) {
      size_t col = g % kGradesPerRow;
      size_t inRow = std::min(static_cast<size_t>(kGradesPerRow), src.grades.size() - (g - col));
      float x = (static_cast<float>(col) - (static_cast<float>(inRow) - 1) / 2) * 172;
      int grade = static_cast<int>(g);
      Node* b =
          plat::AddButton(block, KeyPart(src.grades[g].name), res_->GetSprite("UI/btn_small_blue"),
                          {x, y}, gradeSize, [this, i, grade] { OpenPuzzle(i, grade); });
      Node* label = plat::AddLabel(b, "grade", src.grades[g].name, 30, {0, 16}, {156, 48});
      label->text->outline = kTextShadow;
      plat::AddLabel(b, "count", SolvedLine(0), 24, {0, -26}, {150, 36});
      if (col == kGradesPerRow - 1 || g + 1 == src.grades.size()) y -= look.rowStep;
    }
    y -= look.afterKind;
  }
}

void MorePuzzles::Refresh() {
  if (!node()) return;
  Node* l = list.get();
  for (const Source& src : sources_)
    for (const Grade& g : src.grades) {
      Node* count = l ? l->Find(src.panel + "/" + KeyPart(g.name) + "/count") : nullptr;
      if (count) count->SetText(SolvedLine(settings().Get(SolvedKey(src.panel, g.name), 0)));
    }
  Node* line = dailyLine.get();
  if (!line || sources_.empty()) return;
  CivilDate d = today();
  int64_t day = DayNumber(d);
  Streak s{settings().Has(kDailyLastKey), settings().Get(kDailyLastKey, 0),
           settings().Get(kDailyStreakKey, 0)};
  const Source& src = sources_[DailyKindIndex(d, sources_.size())];
  std::string text = s.solvedBefore && s.last == day ? "Solved today" : src.name + " today";
  if (int days = StreakShown(s, day); days > 0)
    text += " \xC2\xB7 streak " + std::to_string(days) + (days == 1 ? " day" : " days");
  line->SetText(text);
}

void MorePuzzles::OpenScreen() {
  gameControl->ClickSound();
  ShowScreen();
}

void MorePuzzles::ShowScreen() {
  plat::SetShown(uis->homeScene, false);
  plat::SetShown(uis->levelScene, false);
  plat::SetShown(screen, true);
  plat::SetShown(uis->backBt, true);
  Refresh();
}

void MorePuzzles::ShowHome() {
  plat::SetShown(screen, false);
  plat::SetShown(uis->homeScene, true);
  plat::SetShown(uis->backBt, false);
  Refresh();
}

bool MorePuzzles::Back() {
  if (!plat::IsShown(screen)) return false;
  ShowHome();
  return true;
}

void MorePuzzles::HideScreen() {
  plat::SetShown(screen, false);
}

void MorePuzzles::OpenPuzzle(size_t source, int grade) {
  if (source >= sources_.size() || grade < 0 ||
      static_cast<size_t>(grade) >= sources_[source].grades.size()) {
    plat::Log("more puzzles: there is no grade " + std::to_string(grade) + " of kind " +
              std::to_string(source));
    return;
  }
  gameControl->ClickSound();
  const Source& src = sources_[source];
  const std::string& gradeName = src.grades[static_cast<size_t>(grade)].name;
  std::string seedKey = SeedKey(src.panel, gradeName);
  int seed = settings().Get(seedKey, 0);
  if (seed <= 0) {
    // A fresh one, kept until it is solved.
    plat::Random* random = node()->scene().services().random;
    seed = random ? random->Range(1, INT_MAX) : 1 + settings().Get(SolvedKey(src.panel, gradeName));
    gameControl->SaveSetting(seedKey, seed);
  }
  std::string solvedKey = SolvedKey(src.panel, gradeName);
  PuzzleOrigin origin{
      "more",
      [this, solvedKey, seedKey] {
        gameControl->SaveSetting(solvedKey, settings().Get(solvedKey, 0) + 1);
        gameControl->SaveSetting(seedKey, 0);
      },
      [this, source, grade] { OpenPuzzle(source, grade); },
      [this] { ShowScreen(); },
  };
  // A seed the kind gives nothing for is not kept: the next tap draws another.
  // The top bar's title has room for the grade alone beside undo, restart and the hint; the
  // board says which kind it is.
  if (!Open(src, grade, static_cast<uint64_t>(seed), gradeName, std::move(origin)))
    gameControl->SaveSetting(seedKey, 0);
}

void MorePuzzles::OpenDaily() {
  if (sources_.empty()) return;
  gameControl->ClickSound();
  CivilDate d = today();
  size_t source = DailyKindIndex(d, sources_.size());
  const Source& src = sources_[source];
  int grade = DailyGrade(src.grades);
  int64_t day = DayNumber(d);
  PuzzleOrigin origin{
      "daily",
      [this, day] {
        Streak s{settings().Has(kDailyLastKey), settings().Get(kDailyLastKey, 0),
                 settings().Get(kDailyStreakKey, 0)};
        s = AfterSolving(s, day);
        gameControl->SaveSetting(kDailyLastKey, static_cast<int>(s.last));
        gameControl->SaveSetting(kDailyStreakKey, s.days);
      },
      // Next: another of the same kind and grade, from the screen's stock.
      [this, source, grade] { OpenPuzzle(source, grade); },
      [this] { ShowHome(); },
  };
  Open(src, grade, DailySeed(d), "Daily", std::move(origin));
}

bool MorePuzzles::Open(const Source& src, int grade, uint64_t seed, const std::string& title,
                       PuzzleOrigin origin) {
  std::string record;
  try {
    record = src.generate(seed, grade);
    if (LevelRecord(0, record).Int(0) != src.type)
      throw RecordError(0, "field 0 is not the kind's type " + std::to_string(src.type));
  } catch (const std::exception& e) {
    plat::Log("more puzzles: " + src.name + " gave no puzzle for seed " + std::to_string(seed) +
              " at grade " + std::to_string(grade) + " (record \"" + record + "\"): " + e.what());
    return false;
  }
  plat::SetShown(uis->homeScene, false);
  plat::SetShown(uis->backBt, true);
  gameControl->OpenRecord(record, title, std::move(origin));
  return true;
}

}  // namespace shell
