// The hub of the game: start-up, the level list, opening a level from its record, right and
// wrong answers, the win sequence, the hint board, the rating pop-up and the sound switch.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "shell/ad_hooks.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace plat {
struct Sprite;
class SettingsStore;
}  // namespace plat

namespace shell {

class LevelsInfo;
class UIs;
class SoundControl;

inline constexpr int kPuzzleTypes = 11;
// Settings keys.
std::string StatKey(int level);  // "stat" followed by the level number
inline constexpr const char* kRateKey = "rate";
inline constexpr const char* kShowGdprKey = "showGDPR";
inline constexpr const char* kSoundStateKey = "soundState";
inline constexpr const char* kTypeAdsKey = "typeads";

// The kind registered for one puzzle type.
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
  void NextGame();
  void CreateLevelBoard();
  void RightStat() override;
  void WrongStat() override;
  void HideWrong() override;
  void ShowWin();
  // The level on screen goes (back to the list, or another level opens).
  void LeaveLevel();
  // The part of a win every puzzle shares: win sound, "stat" saved, level button green.
  void MarkSolved() override;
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

  // Scene references
  plat::Template levelprf;
  plat::NodeRef LevelContain;
  const plat::Sprite* greenStat = nullptr;
  const plat::Sprite* redStat = nullptr;
  std::array<plat::NodeRef, kPuzzleTypes> types;
  std::array<KindSlot, kPuzzleTypes> kinds;  // filled from the list of kinds the game is built with
  LevelsInfo* levelsInfo = nullptr;
  UIs* uis = nullptr;
  plat::NodeRef wrong, right, title, blockButtons, Hints, HintBoard, Gdpr, ratePop, muteSymbol;
  plat::NodeRef noVideo;  // the hint board's note that no video is available just now
  AdHooks* admobControl = nullptr;
  std::string storeAddress;  // the application id is appended
  SoundControl* soundControl = nullptr;

  // State
  int numberLevel = 0;
  int lv = 0;
  int countP = 0;
  bool creatLevel = false;
  float inx = 200;

  static GameControl* gameControl;
  static int typeG;
  static int isR;
  static void ResetStatics();

 private:
  bool LevelOpen() const;
  // Where the answer of the level on screen stands: a right answer is taken once, and its
  // win sequence runs once, until the next level opens.
  enum class Win { kNone, kAwaitingAd, kShown };
  Win win_ = Win::kNone;
  plat::TweenHandle noVideoTimer_;
  plat::TweenHandle winTween_;
  plat::Routine BuildLevelList();
  plat::SettingsStore& settings() const;
};

}  // namespace shell
