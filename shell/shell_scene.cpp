#include "shell/shell_scene.h"

#include "platform/popup.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "shell/levels.h"
#include "shell/levels_info.h"
#include "shell/more_puzzles.h"
#include "shell/sound_control.h"
#include "shell/style.h"
#include "shell/uis.h"

namespace shell {

namespace {
using plat::Color;
using plat::Node;
using plat::Vec2;

constexpr float kTopBarY = 580;

// The top bar stays under the top of the screen on a phone taller than the canvas.
Node* AtTop(Node* n) {
  n->rect.edge = plat::ScreenEdge::kTop;
  return n;
}

Node* Title(Node* parent, const std::string& name, const std::string& text) {
  Node* t = AtTop(plat::AddLabel(parent, name, text, 54, {0, kTopBarY}, {400, 100}));
  t->text->outline = kTextShadow;
  return t;
}

void LoadSounds(SoundControl* sound, plat::Scene& scene, plat::Resources& res) {
  sound->sound = scene.services().audio;
  if (!sound->sound) return;
  sound->click = sound->sound->Load(res.AssetPath("Sounds/click.wav"));
  sound->correct = sound->sound->Load(res.AssetPath("Sounds/correct.wav"));
  sound->ballSound = sound->sound->Load(res.AssetPath("Sounds/ball.wav"));
  sound->winSound = sound->sound->Load(res.AssetPath("Sounds/win.wav"));
  sound->wrong = sound->sound->Load(res.AssetPath("Sounds/wrong.wav"));
}

Node* BuildHome(Node* game, plat::Resources& res, UIs* uis) {
  Node* home = plat::AddPanel(game, "homeScene");
  plat::AddImage(home, "background", res.GetSprite("UI/bg_home"), {0, 0}, {720, 1280});
  plat::AddImage(home, "logo", res.GetSprite("UI/logo"), {0, 330}, {600, 260});
  Node* tagline = plat::AddLabel(home, "tagline", "Fifty little puzzles", 40, {0, 150}, {640, 60});
  tagline->text->outline = kTextShadow;
  plat::AddButton(
      home, "startBt", res.GetSprite("UI/btn_green"), {0, -120}, {360, 130},
      [uis] { uis->StartBT(); }, "Play", 60);
  return home;
}

// The level list and the template of its buttons.
Node* BuildLevelList(Node* game, plat::Resources& res, GameControl* gc) {
  Node* levels = plat::AddPanel(game, "levelScene");
  plat::AddImage(levels, "background", res.GetSprite("UI/bg_game"), {0, 0}, {720, 1280});
  AtTop(
      plat::AddImage(levels, "titlebar", res.GetSprite("UI/titlebar"), {0, kTopBarY}, {720, 120}));
  Title(levels, "title", "Levels");
  Node* contain = plat::AddPanel(levels, "LevelContain", {1200, 1800}, {0, 515 - 0.55f * 900});
  contain->rect.scale = {0.55f, 0.55f};  // 200-unit cells show at 110 canvas units
  contain->grid = plat::GridLayout{};
  contain->grid->columns = 6;
  contain->grid->fullWidth = true;  // the buttons come in one by one
  contain->grid->cellSize = {gc->inx, gc->inx};
  gc->LevelContain = contain;
  gc->greenStat = res.GetSprite("UI/level_solved");
  gc->redStat = res.GetSprite("UI/level_open");
  gc->levelprf = [&res](Node* parent) {
    Node* b = plat::AddImage(parent, "levelprf", res.GetSprite("UI/level_open"), {}, {180, 180});
    auto* l = b->AddComponent<Levels>();
    b->button = plat::Button{};
    b->button->onClick = [l] { l->ClickLeVel(); };
    Node* number = plat::AddLabel(b, "numberL", "", 84, {0, -4}, {180, 120});
    number->text->outline = kTextShadow;
    l->numberL = number;
    l->stats = b;
    // Each button pops in as the list fills.
    b->rect.scale = {0.2f, 0.2f};
    // The first unsolved level says so in words, not by colour alone.
    Node* next =
        plat::AddImage(b, "nextMark", res.GetSprite("UI/btn_small_green"), {0, -78}, {150, 56});
    next->image->raycastTarget = false;
    plat::AddLabel(next, "label", "NEXT", 34, {0, 2}, {150, 50})->text->outline = kTextShadow;
    next->SetActive(false);
    l->nextMark = next;
    b->scene().tweens().Scale(b, {1, 1}, 0.25).SetEase(plat::Ease::kOutBack);
    return b;
  };
  return levels;
}

// What a level of a type without a kind shows: a friendly notice in a panel of its own.
Node* AddComingSoonPanel(Node* types, plat::Resources& res) {
  Node* panel = plat::AddPanel(types, "comingSoon");
  panel->SetActive(false);
  Node* notice = plat::AddImage(panel, "notice", res.GetSprite("UI/frame"), {0, 60}, {600, 420});
  plat::AddLabel(notice, "heading", "Coming soon", 56, {0, 90}, {520, 80}, kInk);
  plat::AddLabel(notice, "message", "This puzzle is still being made. Try another level for now!",
                 36, {0, -40}, {520, 140}, kInk, false);
  return panel;
}

// The game screen: the node that holds the kinds' panels, the title bar and the marks.
Node* BuildGameScreen(Node* game, plat::Resources& res, GameControl* gc, ShellScene& out) {
  Node* gameScene = plat::AddPanel(game, "gameScene");
  plat::AddImage(gameScene, "background", res.GetSprite("UI/bg_game"), {0, 0}, {720, 1280});
  Node* types = plat::AddPanel(gameScene, "types");
  out.kindPanels = types;
  plat::NodeRef typesRef = types;
  gc->makeComingSoon = [typesRef, &res]() -> Node* {
    return typesRef ? AddComingSoonPanel(typesRef.get(), res) : nullptr;
  };
  AtTop(plat::AddImage(gameScene, "titlebar", res.GetSprite("UI/titlebar"), {0, kTopBarY},
                       {720, 120}));
  gc->title = Title(gameScene, "title", "Lv. 1");
  gc->Hints = AtTop(plat::AddButton(gameScene, "Hints", res.GetSprite("UI/icon_hint"),
                                    {180, kTopBarY}, {110, 110}, [gc] { gc->ShowHintBoard(); }));
  // Keeps fingers off the puzzle from a win until the next level opens.
  gc->blockButtons =
      plat::AddImage(gameScene, "blockButtons", nullptr, {0, -60}, {720, 1160}, plat::kClear);
  gc->wrong =
      plat::AddImage(gameScene, "wrong", res.GetSprite("UI/mark_wrong"), {0, 40}, {320, 320});
  gc->wrong->image->raycastTarget = false;
  gc->right =
      plat::AddImage(gameScene, "right", res.GetSprite("UI/mark_right"), {0, 40}, {320, 320});
  gc->right->image->raycastTarget = false;
  return gameScene;
}

// The back and sound buttons, over every screen; returns the back button.
Node* BuildTopBar(Node* game, plat::Resources& res, GameControl* gc, UIs* uis) {
  Node* back = AtTop(plat::AddButton(game, "backBt", res.GetSprite("UI/icon_back"),
                                     {-295, kTopBarY}, {110, 110}, [uis] { uis->BackBT(); }));
  Node* soundBt = AtTop(plat::AddButton(game, "soundBt", res.GetSprite("UI/icon_sound"),
                                        {295, kTopBarY}, {110, 110}, [gc] { gc->SoundSymbol(); }));
  Node* mute = plat::AddImage(soundBt, "muteSymbol", res.GetSprite("UI/icon_mute"), {}, {110, 110});
  mute->image->raycastTarget = false;
  gc->muteSymbol = mute;
  return back;
}

Node* BuildHintBoard(Node* game, plat::Resources& res, GameControl* gc) {
  Node* hint = AddPopup(game, "HintBoard", res, "UI/popup", {620, 500});
  plat::AddLabel(hint, "heading", "Need a hint?", 50, {0, 200}, {560, 70}, kInk);
  plat::AddLabel(hint, "message",
                 gc->adFree ? "We will help you with this level."
                            : "Watch a short video and we will help you with this level.",
                 34, {0, 90}, {520, 120}, kInk, false);
  plat::AddButton(
      hint, "yesBt", res.GetSprite("UI/btn_small_green"), {140, -90}, {250, 106},
      [gc] { gc->YesHintBoard(); }, gc->adFree ? "Show hint" : "Watch", gc->adFree ? 36 : 42);
  plat::AddButton(
      hint, "noBt", res.GetSprite("UI/btn_small_red"), {-140, -90}, {250, 106},
      [gc] { gc->NoHintBoard(); }, "No thanks", 38);
  plat::AddButton(hint, "closeBt", res.GetSprite("UI/icon_close"), {270, 250}, {96, 96},
                  [gc] { gc->HideHintBoard(); });
  Node* note = plat::AddLabel(hint, "noVideo", "No video right now. Please try again later.", 27,
                              {0, -178}, {580, 50}, kInk, false);
  note->SetActive(false);
  gc->noVideo = note;
  gc->HintBoard = hint;
  return hint;
}

Node* BuildRatePop(Node* game, plat::Resources& res, GameControl* gc) {
  Node* rate = AddPopup(game, "ratePop", res, "UI/popup", {620, 500});
  plat::AddLabel(rate, "heading", "Enjoying Fifty?", 50, {0, 200}, {560, 70}, kInk);
  plat::AddImage(rate, "stars", res.GetSprite("UI/stars3"), {0, 100}, {300, 100});
  plat::AddLabel(rate, "message", "Your rating in the store\nhelps us a lot.", 32, {0, 0},
                 {520, 100}, kInk, false);
  plat::AddButton(
      rate, "rateBt", res.GetSprite("UI/btn_small_green"), {140, -100}, {250, 106},
      [gc] { gc->Rate(); }, "Rate", 44);
  plat::NodeRef rateRef = rate;
  auto closeRate = [gc, rateRef] {
    gc->soundControl->ClickSound();
    plat::ClosePopup(rateRef);
  };
  plat::AddButton(rate, "laterBt", res.GetSprite("UI/btn_small_blue"), {-140, -100}, {250, 106},
                  closeRate, "Later", 44);
  plat::AddButton(rate, "closeBt", res.GetSprite("UI/icon_close"), {270, 250}, {96, 96}, closeRate);
  gc->ratePop = rate;
  return rate;
}

Node* BuildResultPanel(Node* game, plat::Resources& res, UIs* uis) {
  Node* result = AddPopup(game, "resultP", res, "UI/panel", {620, 560});
  plat::AddLabel(result, "heading", "Well done!", 56, {0, 232}, {560, 80});
  result->Find("heading")->text->outline = kTextShadow;
  plat::AddImage(result, "stars", res.GetSprite("UI/stars3"), {0, 100}, {360, 120});
  plat::AddLabel(result, "message", "Level solved", 38, {0, -5}, {560, 60}, kInk);
  plat::AddButton(
      result, "nextBt", res.GetSprite("UI/btn_small_green"), {140, -140}, {250, 106},
      [uis] { uis->Next(); }, "Next", 46);
  plat::AddButton(
      result, "mainBt", res.GetSprite("UI/btn_small_blue"), {-140, -140}, {250, 106},
      [uis] { uis->MainBt(); }, "Levels", 46);
  return result;
}

// Keys: escape is the phone's back button, m the sound switch. An ad or a pop-up on screen
// takes the back button first, and keeps every key from the puzzle beneath.
void BindKeys(plat::Scene& scene, GameControl* gc, UIs* uis, Node* hint, Node* rate, Node* result) {
  plat::NodeRef hintRef = hint, rateRef = rate, resultRef = result;
  scene.onKey = [gc, uis, hintRef, rateRef, resultRef](const std::string& key) {
    AdHooks* ads = gc->admobControl;
    bool ad = ads && ads->AdOnScreen();
    bool popup = ad || plat::PopupOpen(hintRef) || plat::PopupOpen(rateRef) ||
                 plat::PopupOpen(resultRef) || plat::PopupOpen(gc->Gdpr) || gc->FinaleOpen();
    if (!popup && gc->KeyToOpenPanel(key)) return;
    if (key == "m") {
      gc->SoundSymbol();
    } else if (key == "escape") {
      if (ad) {
        ads->BackOnAd();
      } else if (plat::PopupOpen(gc->Gdpr)) {
        gc->ClickSound();  // closed unanswered: nothing is stored
        plat::ClosePopup(gc->Gdpr);
      } else if (plat::PopupOpen(hintRef)) {
        gc->NoHintBoard();
      } else if (plat::PopupOpen(rateRef)) {
        plat::ClosePopup(rateRef);
      } else if (gc->FinaleOpen()) {
        gc->CloseFinale();
      } else if (plat::PopupOpen(resultRef)) {
        uis->MainBt();
      } else if (uis->backBt && uis->backBt->activeSelf()) {
        uis->BackBT();
      }
    }
  };
}
}  // namespace

Node* AddPopup(Node* parent, const std::string& name, plat::Resources& res, const std::string& card,
               Vec2 cardSize) {
  Node* root = plat::AddPanel(parent, name);
  // Taller than the canvas, so that it still covers it while the pop-up rises into place; a
  // flat colour, filled rather than scaled up from a picture.
  plat::AddImage(root, "veil", nullptr, {0, 0}, {720, 1352}, {0, 0, 0, 0.63f})->rect.edge =
      plat::ScreenEdge::kFill;
  plat::AddImage(root, "card", res.GetSprite(card), {0, 20}, cardSize);
  return root;
}

ShellScene BuildShell(plat::Scene& scene, const ShellOptions& options) {
  plat::Resources& res = *scene.services().resources;
  Node* game = plat::AddPanel(scene.root(), "Game");
  auto* gc = game->AddComponent<GameControl>();
  auto* uis = game->AddComponent<UIs>();
  auto* sound = game->AddComponent<SoundControl>();
  auto* info = game->AddComponent<LevelsInfo>();
  auto* more = game->AddComponent<MorePuzzles>();
  ShellScene out{gc, uis, sound, info, nullptr, {}, more};
  gc->storeAddress = options.storeAddress;
  gc->adFree = options.adFree;
  LoadSounds(sound, scene, res);

  Node* home = BuildHome(game, res, uis);
  Node* levels = BuildLevelList(game, res, gc);
  more->Build(game, home, res);
  Node* gameScene = BuildGameScreen(game, res, gc, out);
  Node* back = BuildTopBar(game, res, gc, uis);
  Node* hint = BuildHintBoard(game, res, gc);
  Node* rate = BuildRatePop(game, res, gc);
  Node* result = BuildResultPanel(game, res, uis);

  uis->homeScene = home;
  uis->levelScene = levels;
  uis->gameScene = gameScene;
  uis->resultP = result;
  uis->backBt = back;
  uis->gameControl = gc;
  uis->more = more;
  more->gameControl = gc;
  more->uis = uis;
  gc->levelsInfo = info;
  gc->uis = uis;
  gc->soundControl = sound;

  // What the scene shows at launch: the home screen.
  for (Node* n : {levels, gameScene, back, hint, rate, result}) n->SetActive(false);

  gc->BuildFlow(game, res);
  BindKeys(scene, gc, uis, hint, rate, result);
  scene.onTeardown.push_back(&GameControl::ResetStatics);
  gc->Awake();
  return out;
}

}  // namespace shell
