/*
 * Controls play from opening a level to recording its win. ShowGame and OpenRecord both leave the
 * current level, set the title and pass a record to SetUpPanel, which shows the panel of the
 * record's type and runs that kind's set-up. The two are told apart by origin_: while it is set,
 * lv is 0, and solving or moving on goes to its callbacks instead of the level table. typeG
 * remembers the type, and later calls for hints, keys and moves find the kind through it. Win
 * display, statistics, tools, progress and sound switching are delegated to member objects.
 */
#include "shell/game_control.h"
#include "platform/ui.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/log.h"
#include "platform/popup.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "shell/levels.h"
#include "shell/levels_info.h"
#include "shell/sound_control.h"
#include "shell/style.h"
#include "shell/uis.h"

namespace shell {

GameControl* GameControl::gameControl = nullptr;
int GameControl::typeG = 0;
int GameControl::isR = 0;

std::string StatKey(int level) {
  return "stat" + std::to_string(level);
}

GameControl::GameControl() = default;
GameControl::~GameControl() {
  // Another controller may have taken the static pointer in its Awake, and that one must stay.
  if (gameControl == this) gameControl = nullptr;
}

void GameControl::ResetStatics() {
  gameControl = nullptr;
  typeG = 0;
  isR = 0;
}

plat::SettingsStore& GameControl::settings() const {
  return *node()->scene().services().settings;
}

void GameControl::SaveSetting(const std::string& key, int value) {
  settings().Set(key, value);
  settings().Save();
}

void GameControl::Awake() {
  gameControl = this;
  plat::SetShown(wrong, false);
  plat::SetShown(right, false);
  plat::SetShown(blockButtons, false);
  isR = settings().Get(kRateKey, 0);
}

void GameControl::Start(float cameraAspect) {
  // Scales the cell side with the screen's width: at kDesignAspect it is kCellSide, at half that
  // aspect it is half as long.
  inx = cameraAspect / kDesignAspect * kCellSide;
  numberLevel = levelsInfo ? levelsInfo->count() : 0;
  if (settings().Get(kShowGdprKey, 0) == 0 && Gdpr) {
    // Without a consent prompt in the scene the key stays unset, so the prompt still comes
    // once it exists.
    plat::OpenPopup(Gdpr);
    SaveSetting(kShowGdprKey, 1);
  }
  soundSwitch_.Restore(settings().Get(kSoundStateKey, 0) != 0);
  progress_.Refresh();
  if (admobControl) {
    admobControl->RequestBanner();
    admobControl->ShowBanner();
    admobControl->RequestInterstitial();
  }
}

void GameControl::CreateLevelBoard() {
  levelList_.Create();
}

void GameControl::ShowGame(int num) {
  if (!levelsInfo || num < 0 || num >= levelsInfo->count()) {
    plat::Log("game: there is no level with table index " + std::to_string(num));
    return;
  }
  // Done while lv and origin_ still describe the level being left.
  LeaveLevel();
  origin_.reset();
  // num counts from zero and lv from one: index 4 opens level 5. The bounds check above works on
  // the index.
  lv = num + 1;
  SetTitle("Lv. " + std::to_string(lv), kLevelTitleSize);
  SetUpPanel(LevelRecord(lv, levelsInfo->GetLevelInfo(num)), "level " + std::to_string(lv));
}

void GameControl::OpenRecord(const std::string& record, const std::string& titleText,
                             PuzzleOrigin from) {
  LeaveLevel();
  origin_ = std::move(from);
  lv = 0;
  SetTitle(titleText, kGeneratedTitleSize);
  SetUpPanel(LevelRecord(0, record), OpenName());
}

void GameControl::SetTitle(const std::string& text, float size) {
  plat::Node* t = title.get();
  if (!t || !t->text) return;
  t->SetFontSize(size);
  t->SetText(text);
}

bool GameControl::LeaveToOrigin() {
  if (!origin_) return false;
  // Copied: leaving may open another puzzle, which replaces the origin.
  std::function<void()> leave = origin_->leave;
  // Cleared before the callback runs: if that opens another puzzle it sets a new origin, which a
  // later reset would wipe out.
  origin_.reset();
  if (leave) leave();
  return true;
}

std::string GameControl::OpenName() const {
  if (!origin_) return "level " + std::to_string(lv);
  const plat::Node* t = title.get();
  return "the " + origin_->name + " puzzle" + (t && t->text ? " \"" + t->text->text + "\"" : "");
}

void GameControl::SetUpPanel(const LevelRecord& record, const std::string& what) {
  winSequence_.Reset();
  // RecordError and std::out_of_range end in a log line, so a bad record does not stop the game;
  // other exceptions reach the caller.
  try {
    for (auto& p : types) plat::SetShown(p, false);
    plat::SetShown(comingSoon_, false);
    plat::ClosePopup(ratePop);
    finale_.Hide();
    uis->ShowGameScene();
    int type = record.Int(0);
    if (type < 0)
      throw RecordError(0, "field 0: puzzle type " + std::to_string(type) + " is negative");
    // For a type without a registered kind, PanelOf gives the "Coming soon" card, which is why
    // that card is hidden just above along with the panels.
    plat::SetShown(PanelOf(type), true);
    plat::SetShown(blockButtons, false);
    ratePrompt_.CountLevelOpened();
    // Set before the kind's set-up, so KindOf(typeG) answers for the new type even if that set-up
    // throws. A record that fails earlier leaves the previous type here, but its panel is already
    // hidden, so LevelOpen answers no.
    typeG = type;
    const KindSlot* kind = KindOf(type);
    plat::SetShown(Hints, kind && kind->hasHint);
    levelWon_ = false;
    levelTools_.Opened(nullptr);  // no tools for a level whose set-up fails
    if (kind && kind->hooks.setUp) kind->hooks.setUp(record);
    levelTools_.Opened(kind ? &kind->hooks : nullptr);
    levelStats_.Opened(node()->scene().time());
  } catch (const RecordError& e) {
    plat::Log(what + " (record \"" + record.text() + "\") cannot be set up: " + e.what());
  } catch (const std::out_of_range& e) {
    plat::Log(what + " (record \"" + record.text() +
              "\") cannot be set up: an index is out of range");
  }
}

void GameControl::NextGame() {
  if (origin_) {
    std::function<void()> next = origin_->next;  // opening the next one replaces the origin
    if (next) next();
    return;
  }
  // After the last level there is no next one: back to the level list.
  if (levelsInfo && lv >= levelsInfo->count()) {
    plat::SetShown(uis->gameScene, false);
    plat::SetShown(uis->levelScene, true);
    RevealScreen(uis->levelScene);
    return;
  }
  // lv counts from one, so it is already the zero-based index of the next level: after level 7,
  // ShowGame(7) opens level 8.
  ShowGame(lv);
}

void GameControl::RightStat() {
  winSequence_.RightAnswer();
}

void GameControl::MarkSolved() {
  WinSound();
  RecordSolved();
}

void GameControl::RecordSolved() {
  // A puzzle with an origin has no level number, so it must return before the keys built from lv
  // are written.
  if (origin_) {
    if (origin_->solved) origin_->solved();
    return;
  }
  SaveSetting(StatKey(lv), 1);
  // Child lv - 1 is the level's button. The check covers a level board that is absent or holds
  // fewer buttons than there are levels.
  if (plat::Node* c = LevelContain.get(); c && lv >= 1 && lv <= c->childCount())
    if (auto* l = c->child(lv - 1)->Get<Levels>()) l->SetStat(greenStat);
  levelWon_ = true;
  // The moves are read before anything else of the win changes the board.
  std::optional<int> moves;
  if (const KindSlot* kind = KindOf(typeG); kind && kind->hooks.moves) moves = kind->hooks.moves();
  std::optional<std::string> line =
      levelStats_.Solved(settings(), lv, node()->scene().time(), moves);
  if (!line) return;  // the same win reported again: its figures stand
  if (plat::Node* r = resultLine_.get()) r->SetText(*line);
  if (plat::Node* b = resultBest_.get()) {
    // -1 stands for nothing stored, so a best time of 0 seconds is still shown.
    int bestTime = settings().Get(BestTimeKey(lv), -1);
    int bestMoves = settings().Get(BestMovesKey(lv), -1);
    std::string best = bestTime >= 0 ? "Best: " + ClockText(bestTime) : "";
    // Needs a move count from this win as well as a stored best, so kinds that do not count moves
    // show the time alone.
    if (moves && bestMoves >= 0)
      best += " \u00b7 " + std::to_string(bestMoves) + (bestMoves == 1 ? " move" : " moves");
    b->SetText(best);
  }
  levelTools_.Refresh();
  progress_.Refresh();
}

void GameControl::ShowWin() {
  winSequence_.Show();
}

void GameControl::InterstitialClosed() {
  winSequence_.AdClosed();
}

// A win sequence belongs to the level it started on: leaving or opening another level drops
// what it still had to show.
void GameControl::LeaveLevel() {
  winSequence_.Drop();
  levelStats_.Left(settings(), node()->scene().time());
}

void GameControl::ShowResultPanel() {
  if (uis) uis->ShowResultPanel();
}

void GameControl::ClickSound() {
  if (soundControl) soundControl->ClickSound();
}
void GameControl::CorrectSound() {
  if (soundControl) soundControl->CorrectSound();
}
void GameControl::BallContactSound() {
  if (soundControl) soundControl->BallContactSound();
}
void GameControl::WinSound() {
  if (soundControl) soundControl->WinSound();
}

void GameControl::SetHintShown(bool shown) {
  plat::SetShown(Hints, shown);
}

const KindSlot* GameControl::KindOf(int type) const {
  // The sign is tested before the cast, which would turn a negative type into a huge index.
  if (type < 0 || static_cast<size_t>(type) >= kinds.size()) return nullptr;
  const KindSlot& slot = kinds[static_cast<size_t>(type)];
  // A slot can exist just because a higher type does, so being in range is not enough;
  // unregistered slots count as no kind.
  return slot.registered ? &slot : nullptr;
}

plat::NodeRef GameControl::PanelOf(int type) {
  if (KindOf(type)) return types[static_cast<size_t>(type)];
  // The card is made the first time a type without a kind needs it, then reused.
  if (!comingSoon_ && makeComingSoon) comingSoon_ = makeComingSoon();
  return comingSoon_;
}

bool GameControl::LevelOpen() const {
  // A generated puzzle has lv 0, so a set origin_ also counts as an open level.
  if ((lv <= 0 && !origin_) || !uis || !plat::IsShown(uis->gameScene)) return false;
  return KindOf(typeG) ? plat::IsShown(types[static_cast<size_t>(typeG)])
                       : plat::IsShown(comingSoon_);
}

bool GameControl::KeyToOpenPanel(const std::string& key) {
  // Keys are ignored while blockButtons is up. Otherwise the level tools get the key first, and
  // the puzzle sees just what they did not take.
  if (!LevelOpen() || plat::IsShown(blockButtons)) return false;
  if (levelTools_.Key(key)) return true;
  const KindSlot* kind = KindOf(typeG);
  return kind && kind->hooks.onKey && kind->hooks.onKey(key);
}

void GameControl::ShowHintOfOpenPanel() {
  if (!LevelOpen()) {
    plat::Log("game: a hint was paid for but no level is open");
    return;
  }
  const KindSlot* kind = KindOf(typeG);
  if (!kind || !kind->hooks.showHint) {
    plat::Log("game: " + OpenName() + " has no hint to show");
    return;
  }
  kind->hooks.showHint();
  // Counted after the hint was shown; the early returns above leave the count as it was.
  LevelStats::HintUsed(settings(), lv);
}

void GameControl::WrongStat() {
  ShowWrong(std::nullopt, 0);
}

void GameControl::WrongStatAt(plat::Vec2 world, float size) {
  ShowWrong(world, size);
}

void GameControl::ShowWrong(std::optional<plat::Vec2> world, float size) {
  if (soundControl) soundControl->Buzz(kWrongBuzzMs);
  plat::Node* w = wrong.get();
  if (!w) return;
  // Remembers the mark's own place and size the first time, before WrongStatAt can move it. Read
  // again later, they could be those of the last wrong spot, and WrongStat would then show the
  // mark there.
  if (!wrongHomeKnown_) {
    wrongHome_ = w->rect.anchoredPosition;
    wrongHomeSize_ = w->rect.size;
    wrongHomeKnown_ = true;
  }
  if (world) {
    w->SetSize({size, size});
    w->SetWorldPosition(*world);
  } else {
    w->SetSize(wrongHomeSize_);
    w->SetAnchoredPosition(wrongHome_);
  }
  w->SetActive(true);
  // Starts from nothing so that the tween below has the mark grow to full size; without it a mark
  // already at full size would not visibly move.
  w->SetLocalScale({0, 0});
  if (soundControl) soundControl->WrongSound();
  // The callback runs a second later and holds its own copy of the reference, so it does not need
  // this controller.
  plat::NodeRef wrongRef = wrong;
  node()
      ->scene()
      .tweens()
      .Scale(w, {1, 1}, 1.0)
      .SetEase(plat::Ease::kOutBack)
      .OnComplete([wrongRef] { plat::SetShown(wrongRef, false); });
}

void GameControl::HideWrong() {
  plat::SetShown(wrong, false);
}

void GameControl::ShowHintBoard() {
  hintOffer_.Show();
}

void GameControl::HideHintBoard() {
  hintOffer_.Hide();
}

void GameControl::NoHintBoard() {
  HideHintBoard();
}

void GameControl::YesHintBoard() {
  hintOffer_.Yes();
}

void GameControl::Rate() {
  ratePrompt_.Rate();
}

void GameControl::SoundSymbol() {
  soundSwitch_.Toggle();
}

void GameControl::DisableSound() {
  // The switch's flag means sound off, so disabling passes true and enabling passes false.
  soundSwitch_.Set(true);
}

void GameControl::EnableSound() {
  soundSwitch_.Set(false);
}

}  // namespace shell

namespace shell {

bool GameControl::LevelOnScreen() const {
  return LevelOpen();
}

void GameControl::BoardChanged() {
  levelTools_.Refresh();
}

void GameControl::RestartLevel() {
  levelTools_.Restart();
}

void GameControl::UndoMove() {
  levelTools_.Undo();
}

void GameControl::ContinueGame() {
  progress_.Continue();
}

void GameControl::RefreshProgress() {
  progress_.Refresh();
}

// Expects uis and title to be assigned already: what hangs on a missing one is skipped, not built
// later.
void GameControl::BuildFlow(plat::Node* game, plat::Resources& res) {
  if (uis) progress_.Build(uis->homeScene.get(), res);
  if (uis) levelTools_.Build(uis->gameScene.get(), res);
  // The title sits between the restart and hint buttons, and is set a little smaller.
  if (plat::Node* t = title.get()) {
    // Just x changes; the height set when the title was made is kept.
    t->SetAnchoredPosition({kTitleX, t->rect.anchoredPosition.y});
    t->SetFontSize(kLevelTitleSize);
  }
  if (plat::Node* result = uis ? uis->resultP.get() : nullptr) {
    // Reuses the result panel's existing message label for the figures of the win, with the best
    // values on a new label; RecordSolved writes both.
    resultLine_ = result->Find("message");
    resultBest_ = plat::AddLabel(result, "best", "", 30, {0, -60}, {560, 46}, kInk, false);
  }
  finale_.Build(game, res);
  screenFade_.Build(game);
}

}  // namespace shell
