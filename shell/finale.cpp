/*
 * Builds and runs the closing screen. Build creates it hidden, once, and keeps references to its
 * three figures, which Show fills from the settings store at the moment of opening. Due must be
 * asked before Show, because Show stores the seen mark that makes Due answer no from then on.
 * Closing goes through the controller, which owns the level being left and the screens to switch
 * between.
 */
#include "shell/finale.h"

#include <string>

#include "platform/popup.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/level_stats.h"
#include "shell/progress.h"
#include "shell/sound_control.h"
#include "shell/style.h"
#include "shell/uis.h"

namespace shell {

namespace {
// One figure of the finale: what it counts on the left, the figure on the right.
plat::Node* Figure(plat::Node* card, const std::string& name, const std::string& what, float y) {
  plat::AddLabel(card, name + "Name", what, 38, {-110, y}, {300, 60}, kInk, false);
  // The returned label is the figure itself, empty until Show writes its text.
  return plat::AddLabel(card, name, "", 44, {170, y}, {220, 60}, kInk);
}
}  // namespace

void Finale::Build(plat::Node* game, plat::Resources& res) {
  plat::Node* screen = plat::AddPanel(game, "finaleScene");
  plat::AddImage(screen, "background", res.GetSprite("UI/bg_home"), {0, 0}, {720, 1280});
  plat::Node* heading =
      plat::AddLabel(screen, "heading", "All fifty solved!", 64, {0, 430}, {680, 100});
  heading->text->outline = kTextShadow;
  plat::Node* sub = plat::AddLabel(screen, "message", "You have finished the whole game.", 38,
                                   {0, 340}, {680, 60}, plat::kWhite, false);
  sub->text->outline = kTextShadow;
  plat::AddImage(screen, "stars", res.GetSprite("UI/stars3"), {0, 200}, {420, 140});
  plat::Node* card =
      plat::AddImage(screen, "card", res.GetSprite("UI/frame"), {0, -60}, {600, 340});
  levels_ = Figure(card, "levels", "Levels solved", 95);
  hints_ = Figure(card, "hints", "Hints used", 0);
  time_ = Figure(card, "time", "Time played", -95);
  // The button's callback holds the controller's address, not this object's, so the controller
  // must outlive the button.
  GameControl* gc = &gc_;
  plat::AddButton(
      screen, "homeBt", res.GetSprite("UI/btn_green"), {0, -360}, {360, 130},
      [gc] { gc->CloseFinale(); }, "Home", 56);
  screen->SetActive(false);
  screen_ = screen;
}

bool Finale::Due() const {
  plat::SettingsStore& store = *gc_.node()->scene().services().settings;
  int count = gc_.numberLevel;
  // The count is checked first so that an empty level table does not pass for a finished game.
  return count > 0 && FirstUnsolved(store, count) == 0 && store.Get(kFinaleSeenKey, 0) == 0;
}

void Finale::Show() {
  plat::SettingsStore& store = *gc_.node()->scene().services().settings;
  int count = gc_.numberLevel;
  if (plat::Node* n = levels_.get())
    n->SetText(std::to_string(SolvedCount(store, count)) + " / " + std::to_string(count));
  if (plat::Node* n = hints_.get()) n->SetText(std::to_string(LevelStats::HintsUsed(store, count)));
  if (plat::Node* n = time_.get()) n->SetText(ClockText(store.Get(kPlayedSecondsKey, 0)));
  // Stored before the screen opens, so quitting the game while it is up does not bring it back at
  // a later win.
  gc_.SaveSetting(kFinaleSeenKey, 1);
  plat::SetShown(screen_, true);
  gc_.RevealScreen(screen_);
}

bool Finale::Open() const {
  return plat::IsShown(screen_);
}

void Finale::Hide() {
  plat::SetShown(screen_, false);
}

void Finale::Close() {
  // A call while the screen is closed must not click, leave a level or switch screens.
  if (!Open()) return;
  gc_.soundControl->ClickSound();
  // Drops what is left of the win sequence before the home screen appears, so that it cannot show
  // over it.
  gc_.LeaveLevel();
  plat::SetShown(screen_, false);
  UIs* uis = gc_.uis;
  plat::SetShown(uis->gameScene, false);
  plat::SetShown(uis->levelScene, false);
  plat::SetShown(uis->backBt, false);
  plat::SetShown(uis->homeScene, true);
  gc_.RevealScreen(uis->homeScene);
  gc_.RefreshProgress();
}

}  // namespace shell
