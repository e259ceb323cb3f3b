#include "shell/level_list.h"

#include "platform/scene.h"
#include "platform/settings.h"
#include "shell/game_control.h"
#include "shell/levels.h"

namespace shell {

void LevelList::Create() {
  if (gc_.creatLevel) return;
  gc_.creatLevel = true;
  gc_.node()->scene().StartRoutine(gc_.node(), Build());
}

plat::Routine LevelList::Build() {
  int i = 0;
  co_await plat::WaitSeconds(kButtonSeconds);
  while (true) {
    plat::Node* container = gc_.LevelContain.get();
    if (!container) co_return;
    plat::Node* button = gc_.levelprf(container);
    if (container->grid) container->grid->cellSize = {gc_.inx, gc_.inx};
    if (auto* l = button->Get<Levels>()) {
      l->gameControl = &gc_;
      int solved = gc_.node()->scene().services().settings->Get(StatKey(i + 1), 0);
      l->SetNumberL(i + 1);
      l->SetStat(solved != 0 ? gc_.greenStat : gc_.redStat);
    }
    if (i + 1 == gc_.numberLevel) gc_.RefreshProgress();  // the next level's mark
    ++i;
    if (i < gc_.numberLevel) {
      co_await plat::WaitSeconds(kButtonSeconds);
    } else {
      co_await plat::WaitFrame();
      co_return;
    }
  }
}

}  // namespace shell
