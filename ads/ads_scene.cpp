#include "ads/ads_scene.h"

#include "platform/popup.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/style.h"
#include "shell/uis.h"

namespace ads {
namespace {
using plat::Node;

Node* BuildPrompt(Node* game, plat::Resources& res, GDPRConsent* consent) {
  Node* prompt = shell::AddPopup(game, "GDPR", res, "UI/popup", {640, 840});
  plat::AddLabel(prompt, "heading", "Your privacy", 50, {0, 365}, {560, 70}, shell::kInk);
  plat::AddLabel(prompt, "message",
                 "Fifty is free because it shows ads. May our ad partners use data from this "
                 "device to choose ads that suit you? You can change your answer at any time "
                 "under Privacy on the home screen.",
                 29, {0, 225}, {560, 210}, shell::kInk, false);
  plat::AddButton(
      prompt, "yesBt", res.GetSprite("UI/btn_green"), {0, 55}, {440, 112},
      [consent] { consent->YesButton(); }, "Yes, that's fine", 38);
  plat::AddButton(
      prompt, "noBt", res.GetSprite("UI/btn_blue"), {0, -70}, {440, 112},
      [consent] { consent->NoButton(); }, "No, thank you", 38);
  plat::AddButton(
      prompt, "notEuropeBt", res.GetSprite("UI/btn_orange"), {0, -195}, {440, 112},
      [consent] { consent->NotEuropeanButton(); }, "I'm not in Europe", 36);
  Node* policy = plat::AddButton(
      prompt, "policyBt", nullptr, {0, -310}, {360, 70},
      [consent] { consent->SeelistadProviders(); }, "Privacy policy", 32,
      plat::Color::Rgba(46, 92, 190));
  policy->image->color = plat::kClear;
  policy->text->outline = plat::kClear;
  policy->minHitSize = plat::kFingerSize;  // a line of text, touched round itself
  return prompt;
}

Node* BuildThanks(Node* game, plat::Resources& res) {
  Node* tex = plat::AddImage(game, "tex", res.GetSprite("UI/display"), {0, -440}, {560, 100});
  tex->image->raycastTarget = false;
  plat::AddLabel(tex, "text", "Thanks! Your choice is saved.", 30, {0, 0}, {540, 80}, shell::kInk);
  tex->SetActive(false);
  return tex;
}
}  // namespace

AdsScene BuildAds(shell::ShellScene& shell, plat::Scene& scene, const Networks& networks,
                  const AdsOptions& options) {
  plat::Resources& res = *scene.services().resources;
  shell::GameControl* gc = shell.gameControl;
  Node* game = gc->node();

  auto* consent = game->AddComponent<GDPRConsent>();
  consent->gameControl = gc;
  consent->policyAddress = options.privacyAddress;
  Node* prompt = BuildPrompt(game, res, consent);
  prompt->SetActive(false);
  consent->prompt = prompt;
  consent->tex = BuildThanks(game, res);
  gc->Gdpr = prompt;
  // The prompt can be opened again from the home screen.
  if (Node* home = shell.uis->homeScene.get()) {
    Node* again = plat::AddButton(
        home, "privacyBt", nullptr, {0, -435}, {300, 60}, [consent] { consent->ShowGDPR(); },
        "Privacy", 34);
    again->image->color = plat::kClear;
    again->minHitSize = plat::kFingerSize;
  }
  consent->Awake();
  scene.onTeardown.push_back(&GDPRConsent::ResetStatics);

  auto* admob = game->AddComponent<AdmobControl>(*networks.first, *networks.second, networks.screen,
                                                 networks.pixels);
  admob->gameControl = gc;
  admob->Awake(options.ids);
  gc->admobControl = admob;
  admob->Start();
  scene.onTeardown.push_back([admob] { admob->Detach(); });
  return {admob, consent};
}

}  // namespace ads
