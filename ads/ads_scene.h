// Builds the advertising part of the scene: the consent prompt, the home screen's privacy
// button and the advertising control over the given networks, hooked to the game controller.
#pragma once

#include <functional>
#include <string>

#include "ads/admob_control.h"
#include "ads/gdpr_consent.h"
#include "shell/shell_scene.h"

namespace ads {

struct AdsOptions {
  AdIds ids;
  std::string privacyAddress;
};

struct AdsScene {
  AdmobControl* admobControl = nullptr;
  GDPRConsent* consent = nullptr;
};

struct Networks {
  plat::ads::FirstNetwork* first = nullptr;
  plat::ads::VideoNetwork* second = nullptr;
  plat::ads::AdScreen* screen = nullptr;  // answers the back button while an ad is up
  std::function<ScreenPixels()> pixels;
};

// Call after the shell and its kinds are built and before the controller starts; the
// advertising control starts here (it registers with the second network and asks for the
// first rewarded video), so the controller's first requests find it ready.
AdsScene BuildAds(shell::ShellScene& shell, plat::Scene& scene, const Networks& networks,
                  const AdsOptions& options);

}  // namespace ads
