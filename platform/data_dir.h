// Where a player's progress lives on the desktop, and the move from the folder earlier builds
// used (fifty/fifty inside the same place).
#pragma once

#include <string>

namespace plat {

// $XDG_DATA_HOME/fifty/, or ~/.local/share/fifty/; empty when neither is known. Creates nothing:
// the settings store makes the folder when it first opens.
std::string DefaultDataDir();

// Moves what the earlier folder (dir/fifty/) holds into dir, once: only when dir has no store of
// its own yet. The store file goes last, so a move cut short is finished at the next start and
// never leaves a store without its write-ahead log. Returns the one line to tell the player
// ("" when there was nothing to move).
std::string MoveEarlierDataDir(const std::string& dir);

}  // namespace plat
