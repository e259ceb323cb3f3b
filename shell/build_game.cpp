/*
 * Puts the game together in a fixed order: the shell first, since the kinds build into its panels,
 * then the kinds, then the caller's extra step, and the controller's start last. A kind that
 * passes the checks leaves its hooks in the controller's slot for its type, where they are looked
 * up when a level opens.
 */
#include "shell/build_game.h"

#include "platform/log.h"
#include "shell/game_control.h"
#include "shell/style.h"

namespace shell {

void RegisterKinds(ShellScene& shell, plat::Scene& scene, const std::vector<PuzzleKind>& kinds) {
  GameControl* gc = shell.gameControl;
  for (const PuzzleKind& kind : kinds) {
    std::string who =
        "puzzle kind '" + kind.panelName + "' (type " + std::to_string(kind.type) + ")";
    // This check comes first because the type is the index into the arrays used below.
    if (kind.type < 0 || kind.type >= kPuzzleTypes) {
      plat::Log(who + " is left out: its type is not 0 to 10");
      continue;
    }
    auto k = static_cast<size_t>(kind.type);
    if (gc->kinds[k].registered) {
      plat::Log(who + " is left out: another kind has that type already");
      continue;
    }
    if (kind.panelName != kPanelNames[k]) {
      plat::Log(who + " is left out: the panel of type " + std::to_string(kind.type) + " is '" +
                kPanelNames[k] + "'");
      continue;
    }
    if (!kind.build) {
      plat::Log(who + " is left out: it has no build step");
      continue;
    }
    KindSlot& slot = gc->kinds[k];
    // Set only after the checks, so a refused kind leaves the slot free for a later one of the
    // same type.
    slot.registered = true;
    slot.hasHint = kind.hasHint;
    slot.hooks = kind.build(shell.panels[k], *gc);
    if (kind.resetStatics) scene.onTeardown.push_back(kind.resetStatics);
  }
  AddNoticeToEmptyPanels(shell, scene);
}

ShellScene BuildGame(plat::Engine& engine, const GameOptions& options,
                     std::vector<PuzzleKind> kinds) {
  engine.SetDrawStyle(kDrawStyle);
  ShellOptions so;
  if (!options.storeAddress.empty()) so.storeAddress = options.storeAddress;
  ShellScene s = BuildShell(engine.scene(), so);
  RegisterKinds(s, engine.scene(), kinds);
  // Start reads Gdpr and admobControl, so a step that sets them has to run before it.
  if (options.beforeStart) options.beforeStart(s, engine);
  s.gameControl->Start(engine.scene().camera().aspect());
  return s;
}

}  // namespace shell
