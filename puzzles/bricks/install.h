// The brick breaker's panel (type 10): builds its scene and registers its level set-up.
#pragma once

#include "shell/shell_scene.h"

namespace bricks {

class BreakBricksControl;

inline constexpr int kBricksType = 10;

// Builds the field, the templates and the recall button into the panel; returns the controller.
BreakBricksControl* BuildBricksPanel(plat::Node* panel, shell::GameControl* gameControl);
void Install(shell::ShellScene& s);

}  // namespace bricks
