// Pop-ups that open and close with a short tween instead of appearing in one frame. A pop-up is
// a full-canvas node (a veil and a card); opening fades it in as it rises into place, closing
// fades it out, then hides it. From the moment it starts closing it
// counts as closed and lets the pointer through, though it is drawn until the tween ends.
#pragma once

#include "platform/node.h"

namespace plat {

inline constexpr double kPopupOpenSeconds = 0.2;
inline constexpr double kPopupCloseSeconds = 0.15;

// Nothing when it is open already; one on its way out turns round.
void OpenPopup(const NodeRef& popup);
// Nothing when it is closed or closing.
void ClosePopup(const NodeRef& popup);
// Shown and not on its way out.
bool PopupOpen(const NodeRef& popup);

}  // namespace plat
