// The tile-matching panel (type 9): builds its scene (the three layer containers, the tile
// template, the picture sets) into the shell's panel and returns the level set-up.
#pragma once

#include <string>
#include <vector>

#include "shell/puzzle_kind.h"

namespace tiles {

class MahjongsControl;

inline constexpr int kTilesType = 9;
inline constexpr const char* kPanelName = "mahjongsControl";

// Picture names of the three sets, under "Tiles/<set>/".
const std::vector<std::string>& PictureNames(int set);
extern const char* const kSetFolders[3];

shell::KindHooks BuildTilesPanel(plat::Node* panel, shell::PuzzleHost& host);
// The controller of a panel built by BuildTilesPanel.
MahjongsControl* ControlOf(plat::Node* panel);
void ResetStatics();

}  // namespace tiles
