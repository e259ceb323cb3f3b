// The brick breaker: builds the field from a brick string, aims and fires volleys of balls,
// recalls them, and ends the level when the last brick breaks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"
#include "puzzles/bricks/rules.h"

namespace plat {
struct Sprite;
}
namespace shell {
class GameControl;
class PuzzleHost;
}  // namespace shell

namespace bricks {

class BallScr;

class BreakBricksControl : public plat::Component {
 public:
  explicit BreakBricksControl(shell::PuzzleHost& h);
  ~BreakBricksControl() override;

  // Creation steps: measures the aim line, hides the lines and the recall button.
  void Awake();

  void ClearStage();
  // Builds the field of brick string lv with _countB balls, the launch ball at a random place
  // on the bottom line. The field is kept as opened for Restart.
  void CreateBricks(const std::string& lv, int _countB);
  // Start over: the field back as it was built last, bricks, balls and the launch ball's place,
  // whatever is flying. Nothing when the stage was cleared and no field built since.
  void Restart();
  std::vector<BallScr*>& GetBalls() { return balls; }
  void SetBoolBallMoved(bool b) { isBallMoved = b; }
  void SetDownBt(bool b);

  void ChoseDir();
  void ShotBall();
  void HideLine();
  void MoveBalls(plat::Node* go, plat::Vec2 dir);
  void DownBt();

  // The last brick broke: the level is saved as solved and the result panel opens.
  void LevelComplete();
  // A brick has just broken (a short burst where it stood).
  void BrickBroken(plat::Node* brickNode);
  // The last ball of a volley is down.
  void VolleyOver();
  // Every frame of a volley: balls keep their speed, never fly flat, never leave the field.
  void GuardBalls();

  // Scene
  plat::Template brick, ball, ppt, eff;
  plat::NodeRef boardBrick, ballT;
  plat::GridLayout* g = nullptr;  // the grid of boardBrick
  std::vector<plat::NodeRef> lines;
  plat::NodeRef point1, point2, downBt;
  std::array<const plat::Sprite*, 3> pp{};
  shell::GameControl* gameControl = nullptr;
  shell::PuzzleHost& host;  // where the sounds and the win go
  // Looks only: the burst of a broken brick, the dots along aim line 0, the ball count.
  plat::Template burst;
  std::vector<plat::NodeRef> aimDots;
  plat::NodeRef ballsInfo, hintLabel;

  float fleght = 0;
  std::vector<BallScr*> balls;
  bool isBallMoved = false;

  static plat::NodeRef firstB;
  static float speedB;
  static int countB;
  static BreakBricksControl* instanceB;
  static int bricks;
  static void ResetStatics();

 private:
  plat::Routine Volley();
  plat::Routine Guard();
  void Launch(BallScr* b, plat::Vec2 dir, plat::Vec2 from);
  void PlaceAimDots(float stretch);
  void ShowBallCount();
  void StopRoutines();
  void BuildField(const BrickLayout& layout, int balls, float launchX);

  plat::RoutineHandle volley_, guard_;
  int stage_ = 0;
  int levelBalls_ = 0;  // counts set-ups, so a recall from a cleared stage does nothing
  std::vector<plat::NodeRef> besideGrid_;
  // The field as opened, for a restart.
  struct Opened {
    std::string layout;
    int balls = 0;
    float launchX = 0;
  };
  std::optional<Opened> opened_;
};

}  // namespace bricks
