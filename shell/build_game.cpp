/*
 * Assembles a playable game from the shell scene and a list of puzzle kinds. Kinds that cannot be
 * placed are filtered out first, then the tables indexed by type are sized and filled with hidden
 * panels, and then each build step runs into its own panel. The order matters: a build step is
 * handed a panel that must exist, and beforeStart runs ahead of Start so that what it adds is
 * there when the controller starts.
 */
#include "shell/build_game.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/more_puzzles.h"
#include "shell/style.h"

namespace shell {

namespace {

// Why a kind cannot be placed, or empty when it can; `placed` holds the kinds accepted so far.
std::string WhyLeftOut(const PuzzleKind& kind, const std::vector<const PuzzleKind*>& placed) {
  if (kind.type < 0) return "its type is negative";
  if (kind.panelName.empty()) return "it has no panel name";
  if (!kind.build) return "it has no build step";
  // Compared with accepted kinds alone, so the first of two rivals wins and a rejected kind
  // reserves neither its type nor its name.
  for (const PuzzleKind* other : placed) {
    if (other->type == kind.type) return "another kind has that type already";
    if (other->panelName == kind.panelName) return "another kind has that panel already";
  }
  return {};
}

std::vector<const PuzzleKind*> KindsToPlace(const std::vector<PuzzleKind>& kinds) {
  std::vector<const PuzzleKind*> placed;
  for (const PuzzleKind& kind : kinds) {
    std::string why = WhyLeftOut(kind, placed);
    if (why.empty()) {
      // The pointer refers to an element of the caller's list and holds only as long as that list
      // does.
      placed.push_back(&kind);
      continue;
    }
    plat::Log("puzzle kind '" + kind.panelName + "' (type " + std::to_string(kind.type) +
              ") is left out: " + why);
  }
  return placed;
}

// One empty, hidden panel per kind, in the order of their types.
void AddPanels(ShellScene& shell, std::vector<const PuzzleKind*> placed) {
  GameControl* gc = shell.gameControl;
  size_t slots = 0;
  // Types index the tables directly: kinds of types 0, 2 and 5 give six slots, and slots 1, 3 and
  // 4 keep a null panel.
  for (const PuzzleKind* kind : placed)
    slots = std::max(slots, static_cast<size_t>(kind->type) + 1);
  shell.panels.assign(slots, nullptr);
  gc->types.assign(slots, plat::NodeRef());
  gc->kinds.assign(slots, KindSlot());
  // Sorts this function's own copy; RegisterKinds keeps the listed order for its build steps.
  std::sort(placed.begin(), placed.end(),
            [](const PuzzleKind* a, const PuzzleKind* b) { return a->type < b->type; });
  for (const PuzzleKind* kind : placed) {
    auto k = static_cast<size_t>(kind->type);
    plat::Node* panel = plat::AddPanel(shell.kindPanels, kind->panelName);
    panel->SetActive(false);
    shell.panels[k] = panel;
    gc->types[k] = panel;
  }
}

}  // namespace

void RegisterKinds(ShellScene& shell, plat::Scene& scene, const std::vector<PuzzleKind>& kinds) {
  GameControl* gc = shell.gameControl;
  std::vector<const PuzzleKind*> placed = KindsToPlace(kinds);
  AddPanels(shell, placed);
  // Built in the order the game lists them.
  for (const PuzzleKind* kind : placed) {
    auto k = static_cast<size_t>(kind->type);
    // The reference stays good through the build step because AddPanels has already given kinds
    // its full size.
    KindSlot& slot = gc->kinds[k];
    slot.registered = true;
    slot.hasHint = kind->hasHint;
    slot.hooks = kind->build(shell.panels[k], *gc);
    if (kind->resetStatics) scene.onTeardown.push_back(kind->resetStatics);
  }
  if (shell.more) shell.more->SetKinds(placed);
}

ShellScene BuildGame(plat::Engine& engine, const GameOptions& options,
                     std::vector<PuzzleKind> kinds) {
  engine.SetDrawStyle(kDrawStyle);
  // A level solved by any writer of the store (another copy, another program) stays solved.
  engine.settings().KeepHighest(
      [](const std::string& key) { return key.rfind("stat", 0) == 0; });  // StatKey's keys
  ShellOptions so;
  if (!options.storeAddress.empty()) so.storeAddress = options.storeAddress;
  so.adFree = options.adFree;
  ShellScene s = BuildShell(engine.scene(), so);
  RegisterKinds(s, engine.scene(), kinds);
  if (options.beforeStart) options.beforeStart(s, engine);
  s.gameControl->Start(engine.scene().camera().aspect());
  return s;
}

}  // namespace shell
