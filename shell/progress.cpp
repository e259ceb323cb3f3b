#include "shell/progress.h"

#include <string>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/levels.h"
#include "shell/sound_control.h"
#include "shell/style.h"
#include "shell/uis.h"

namespace shell {

int SolvedCount(const plat::SettingsStore& store, int count) {
  int solved = 0;
  for (int n = 1; n <= count; ++n) solved += store.Get(StatKey(n), 0) != 0;
  return solved;
}

int FirstUnsolved(const plat::SettingsStore& store, int count) {
  for (int n = 1; n <= count; ++n)
    if (store.Get(StatKey(n), 0) == 0) return n;
  return 0;
}

void Progress::Build(plat::Node* home, plat::Resources& res) {
  plat::Node* label = plat::AddLabel(home, "solvedCount", "", 38, {0, 85}, {640, 50});
  label->text->outline = kTextShadow;
  solvedLabel_ = label;
  GameControl* gc = &gc_;
  continueBt_ = plat::AddButton(
      home, "continueBt", res.GetSprite("UI/btn_orange"), {0, 5}, {360, 100},
      [gc] { gc->ContinueGame(); }, "Continue", 50);
}

void Progress::Refresh() {
  plat::SettingsStore& store = *gc_.node()->scene().services().settings;
  int count = gc_.numberLevel;
  int solved = SolvedCount(store, count);
  int next = FirstUnsolved(store, count);
  bool complete = count > 0 && next == 0;
  if (plat::Node* l = solvedLabel_.get())
    l->SetText(complete ? "Game complete! " + std::to_string(count) + " / " + std::to_string(count)
                        : std::to_string(solved) + " / " + std::to_string(count) + " solved");
  plat::SetShown(continueBt_, !complete);
  if (plat::Node* list = gc_.LevelContain.get())
    for (int i = 0; i < list->childCount(); ++i)
      if (auto* l = list->child(i)->Get<Levels>()) l->SetNext(l->GetNumberL() == next);
}

void Progress::Continue() {
  plat::SettingsStore& store = *gc_.node()->scene().services().settings;
  int next = FirstUnsolved(store, gc_.numberLevel);
  if (next == 0) return;
  gc_.soundControl->ClickSound();
  UIs* uis = gc_.uis;
  plat::SetShown(uis->homeScene, false);
  plat::SetShown(uis->backBt, true);
  gc_.CreateLevelBoard();  // so the list is there to go back to
  gc_.ShowGame(next - 1);
}

}  // namespace shell
