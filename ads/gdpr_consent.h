// The consent prompt: asks a new installation whether its ads may be personalised, and keeps
// the answer in "typeads" and in the class-wide typeofads, which every ad request follows.
#pragma once

#include <string>

#include "platform/node.h"
#include "platform/tween.h"

namespace shell {
class GameControl;
}

namespace ads {

// What each answer stores: 0 allows personalised ads, anything else asks for
// non-personalised ones.
inline constexpr int kPersonalised = 0;
inline constexpr int kNonPersonalised = 1;

class GDPRConsent : public plat::Component {
 public:
  // Reads the stored answer. Until the player has answered once, ads are non-personalised.
  void Awake();

  void YesButton();
  void NoButton();
  void NotEuropeanButton();
  void SeelistadProviders();
  void ShowGDPR();
  void HideGDPR();

  // Scene references
  plat::NodeRef prompt;  // the panel with the three answers and the policy link
  plat::NodeRef tex;     // the confirmation shown for 2 s after yes or no
  shell::GameControl* gameControl = nullptr;
  std::string policyAddress;

  static int typeofads;
  static void ResetStatics() { typeofads = 0; }

 private:
  void Answer(int type);
  void Thank();  // the confirmation, for 2 s
  plat::TweenHandle texTimer_;
};

}  // namespace ads
