#include "shell/level_tools.h"

#include "platform/resources.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/puzzle_kind.h"
#include "shell/sound_control.h"

namespace shell {

namespace {
// Left of the title, beside the back button; the title makes room for them.
constexpr float kBarY = 580;
constexpr float kUndoX = -198, kRestartX = -102, kSide = 96;
}  // namespace

void LevelTools::Build(plat::Node* gameScene, plat::Resources& res) {
  GameControl* gc = &gc_;
  undoBt_ = plat::AddButton(gameScene, "undoBt", res.GetSprite("UI/icon_undo"), {kUndoX, kBarY},
                            {kSide, kSide}, [gc] { gc->UndoMove(); });
  restartBt_ = plat::AddButton(gameScene, "restartBt", res.GetSprite("UI/icon_restart"),
                               {kRestartX, kBarY}, {kSide, kSide}, [gc] { gc->RestartLevel(); });
  undoBt_->rect.edge = restartBt_->rect.edge = plat::ScreenEdge::kTop;
  undoBt_->SetActive(false);
  restartBt_->SetActive(false);
}

void LevelTools::Opened(const KindHooks* hooks) {
  hooks_ = hooks;
  plat::SetShown(restartBt_, hooks && hooks->restart);
  plat::SetShown(undoBt_, hooks && hooks->undo);
  Refresh();
}

bool LevelTools::Usable() const {
  return hooks_ && !gc_.LevelWon() && gc_.LevelOnScreen();
}

void LevelTools::Refresh() {
  bool can = Usable() && hooks_->undo && (!hooks_->canUndo || hooks_->canUndo());
  if (plat::Node* u = undoBt_.get()) u->SetInteractable(can);
  if (plat::Node* r = restartBt_.get()) r->SetInteractable(Usable() && hooks_->restart);
}

void LevelTools::Restart() {
  if (!Usable() || !hooks_->restart) return;
  gc_.ClickSound();
  gc_.HideWrong();
  hooks_->restart();
  Refresh();
}

void LevelTools::Undo() {
  if (!Usable() || !hooks_->undo) return;
  if (hooks_->canUndo && !hooks_->canUndo()) return;
  gc_.ClickSound();
  hooks_->undo();
  Refresh();
}

bool LevelTools::Key(const std::string& key) {
  if (key == "ctrl+r") {
    Restart();
    return true;
  }
  if (key == "ctrl+z") {
    Undo();
    return true;
  }
  return false;
}

}  // namespace shell
