// The answer puzzles (types 0, 2, 3 and 7): builds their panels and registers their set-ups.
#pragma once

#include "shell/shell_scene.h"

namespace answers {

void Install(shell::ShellScene& s);

}  // namespace answers
