#include "ads/gdpr_consent.h"

#include "platform/log.h"
#include "platform/popup.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "shell/game_control.h"

namespace ads {

int GDPRConsent::typeofads = 0;

void GDPRConsent::Awake() {
  plat::SettingsStore& s = *node()->scene().services().settings;
  // No answer yet means no consent: personalised ads only once the player has said yes (or
  // that the question does not apply).
  typeofads = s.Has(shell::kTypeAdsKey) ? s.Get(shell::kTypeAdsKey, 0) : kNonPersonalised;
}

void GDPRConsent::Answer(int type) {
  gameControl->ClickSound();
  typeofads = type;
  gameControl->SaveSetting(shell::kTypeAdsKey, type);
  plat::Trace("consent: ads are " +
              std::string(type == kPersonalised ? "personalised" : "not personalised") +
              " from now");
}

void GDPRConsent::Thank() {
  plat::Node* t = tex.get();
  if (!t) return;
  t->SetActive(true);
  texTimer_.Cancel();
  plat::NodeRef texRef = tex;
  texTimer_ = node()->scene().tweens().DelayedCall(
      2.0, [texRef] { plat::SetShown(texRef, false); }, tex);
}

void GDPRConsent::YesButton() {
  Answer(kPersonalised);
  Thank();
  plat::ClosePopup(prompt);
}

void GDPRConsent::NoButton() {
  Answer(kNonPersonalised);
  Thank();
  plat::ClosePopup(prompt);
}

void GDPRConsent::NotEuropeanButton() {
  Answer(kPersonalised);
  plat::ClosePopup(prompt);
}

void GDPRConsent::SeelistadProviders() {
  auto& s = node()->scene().services();
  if (s.openUrl) s.openUrl(policyAddress);
}

void GDPRConsent::ShowGDPR() {
  gameControl->ClickSound();
  plat::OpenPopup(prompt);
}

void GDPRConsent::HideGDPR() {
  gameControl->ClickSound();
  plat::ClosePopup(prompt);
}

}  // namespace ads
