// The hub of the game: start-up, opening a level from its record and the wrong mark. The level
// list, the win sequence, the hint board, the rating pop-up and the sound switch are small
// parts it holds; their entry points stay here, where the buttons and kinds call them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "shell/ad_hooks.h"
#include "shell/finale.h"
#include "shell/hint_offer.h"
#include "shell/level_list.h"
#include "shell/level_record.h"
#include "shell/level_stats.h"
#include "shell/level_tools.h"
#include "shell/progress.h"
#include "shell/puzzle_kind.h"
#include "shell/rate_prompt.h"
#include "shell/screen_fade.h"
#include "shell/sound_switch.h"
#include "shell/win_sequence.h"

namespace plat {
class Resources;
struct Sprite;
class SettingsStore;
}  // namespace plat

namespace shell {

class LevelsInfo;
class UIs;
class SoundControl;

// The aspect ratio the level list's cells are sized for: a cell is kCellSide wide there.
inline constexpr float kDesignAspect = 0.5626f;
inline constexpr float kCellSide = 200.f;
// Settings keys.
std::string StatKey(int level);  // "stat" followed by the level number
inline constexpr const char* kRateKey = "rate";
inline constexpr const char* kShowGdprKey = "showGDPR";
inline constexpr const char* kSoundStateKey = "soundState";
inline constexpr const char* kTypeAdsKey = "typeads";

// Where a puzzle that is not one of the fifty levels came from (a generated one): its win, the
// result panel's Next and the way back go there instead of the level list.
struct PuzzleOrigin {
  std::string name;              // "more" or "daily", as the automation reports it
  std::function<void()> solved;  // the lasting part of its win: its own progress
  std::function<void()> next;    // the result panel's Next
  std::function<void()> leave;   // back, or the result panel's second button
};

// The kind registered for one puzzle type; a type without a kind has an empty slot.
struct KindSlot {
  bool registered = false;
  bool hasHint = false;
  KindHooks hooks;
};

class GameControl : public plat::Component, public PuzzleHost {
 public:
  GameControl();
  ~GameControl() override;

  // Creation steps (before the scene starts) and the start of the scene.
  void Awake();
  void Start(float cameraAspect);

  void ShowGame(int num);
  // Opens a record that is not a level's (a generated puzzle) through the same set-up as the
  // levels, titled `title`; lv is 0 while it is open.
  void OpenRecord(const std::string& record, const std::string& title, PuzzleOrigin origin);
  // The open puzzle's origin, or null for one of the fifty levels.
  const PuzzleOrigin* origin() const { return origin_ ? &*origin_ : nullptr; }
  // Back from the game screen: to the screen the puzzle came from. False when it is a level's
  // (the caller shows the level list).
  bool LeaveToOrigin();
  std::string OpenName() const;  // "level 12", or what the open generated puzzle is called
  void NextGame();
  void CreateLevelBoard();
  void RightStat() override;
  void WrongStat() override;
  void HideWrong() override;
  void WrongStatAt(plat::Vec2 world, float size) override;
  void ShowWin();
  // The interstitial after a right answer closed: the win sequence of that answer goes on, if
  // its level is still open.
  void InterstitialClosed();
  // The level on screen goes (back to the list, or another level opens).
  void LeaveLevel();
  // The part of a win every puzzle shares: win sound, "stat" saved, level button green.
  void MarkSolved() override;
  // The lasting part of a win: "stat" of the level on screen saved, its level button green.
  void RecordSolved();
  void ShowResultPanel() override;
  void ClickSound() override;
  void CorrectSound() override;
  void BallContactSound() override;
  void WinSound() override;
  void SetHintShown(bool shown) override;
  void SaveSetting(const std::string& key, int value) override;
  // The rewarded video's pay-out: the hint of the level on screen, if its kind has one.
  void ShowHintOfOpenPanel();
  // Hands a key to the open level's kind; false when no level is open or the kind left it.
  bool KeyToOpenPanel(const std::string& key);
  void ShowHintBoard();
  void HideHintBoard();
  void YesHintBoard();
  void NoHintBoard();
  void Rate();
  void SoundSymbol();
  void EnableSound();
  void DisableSound();

  // The level flow around the puzzles: where the player is, start over and undo, the time and
  // moves of a win, the finale. BuildFlow adds their nodes once the shell's screens exist.
  void BuildFlow(plat::Node* game, plat::Resources& res);
  void BoardChanged() override;
  void RestartLevel();
  void UndoMove();
  void ContinueGame();
  void RefreshProgress();
  bool LevelWon() const { return levelWon_; }
  bool LevelOnScreen() const;
  bool FinaleDue() const { return finale_.Due(); }
  void ShowFinale() { finale_.Show(); }
  bool FinaleOpen() const { return finale_.Open(); }
  void CloseFinale() { finale_.Close(); }
  // A screen just shown fades in; nothing is tappable meanwhile.
  void RevealScreen(const plat::NodeRef& screen) { screenFade_.Reveal(screen); }

  // Scene references
  plat::Template levelprf;
  plat::NodeRef LevelContain;
  const plat::Sprite* greenStat = nullptr;
  const plat::Sprite* redStat = nullptr;
  // Indexed by puzzle type, as long as the highest type the game is built with.
  std::vector<plat::NodeRef> types;
  std::vector<KindSlot> kinds;
  // Builds the hidden panel that stands for every type without a kind; the first level of such
  // a type calls it.
  std::function<plat::Node*()> makeComingSoon;
  LevelsInfo* levelsInfo = nullptr;
  UIs* uis = nullptr;
  plat::NodeRef wrong, right, title, blockButtons, Hints, HintBoard, Gdpr, ratePop, muteSymbol;
  plat::NodeRef noVideo;  // the hint board's note that no video is available just now
  AdHooks* admobControl = nullptr;
  std::string storeAddress;  // the application id is appended
  bool adFree = false;       // no advertising: hints come at once, no rating prompt
  SoundControl* soundControl = nullptr;

  // State
  int numberLevel = 0;
  int lv = 0;
  int countP = 0;
  bool creatLevel = false;
  float inx = kCellSide;

  static GameControl* gameControl;
  static int typeG;
  static int isR;
  static void ResetStatics();

 private:
  bool LevelOpen() const;
  // Shows the panel of the record's kind and sets it up; `what` names it in the log.
  void SetUpPanel(const LevelRecord& record, const std::string& what);
  std::optional<PuzzleOrigin> origin_;
  // The title bar's text: a level's number, or a generated puzzle's grade, set smaller since
  // grade names run wider in the room between the bar's buttons.
  static constexpr float kTitleX = 38, kLevelTitleSize = 48, kGeneratedTitleSize = 40;
  void SetTitle(const std::string& text, float size);
  // The kind of a type, or null when the game has none for it.
  const KindSlot* KindOf(int type) const;
  // The panel a level of this type shows: its kind's, or the "Coming soon" one.
  plat::NodeRef PanelOf(int type);
  plat::NodeRef comingSoon_;
  // Where the wrong mark sits when no puzzle places it, taken from the scene on first use.
  bool wrongHomeKnown_ = false;
  plat::Vec2 wrongHome_, wrongHomeSize_;
  void ShowWrong(std::optional<plat::Vec2> world, float size);
  plat::SettingsStore& settings() const;
  LevelList levelList_{*this};
  HintOffer hintOffer_{*this};
  RatePrompt ratePrompt_{*this};
  SoundSwitch soundSwitch_{*this};
  WinSequence winSequence_{*this};
  LevelTools levelTools_{*this};
  LevelStats levelStats_;
  Progress progress_{*this};
  Finale finale_{*this};
  ScreenFade screenFade_;
  bool levelWon_ = false;
  plat::NodeRef resultLine_, resultBest_;
};

}  // namespace shell
