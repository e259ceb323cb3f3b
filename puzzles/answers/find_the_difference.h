// Find the differences (puzzle type 7): two versions of a picture with five hot spots each;
// a tap on either picture's hot spot finds that difference on both.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/node.h"
#include "puzzles/answers/rules.h"

namespace shell {
class GameControl;
class PuzzleHost;
}  // namespace shell

namespace answers {

class FindTheDifference : public plat::Component {
 public:
  explicit FindTheDifference(shell::PuzzleHost& h) : host(h) {}
  void SetImage(const plat::Sprite* s1, const plat::Sprite* s2);
  // Fields 1 to the last of the record; the first five are used. Throws shell::RecordError
  // naming the field when there are fewer than five or one is not "x/y".
  void SetPosBt(const std::vector<std::string>& pos);
  void ClickD(int i);
  // Action of hot spot i of set 1 (bt1) or 2 (bt2): finds the difference the finger is on,
  // which is i unless a spot overlapping i has its centre nearer to the finger. Nothing when
  // that one is found already.
  void TapSpot(int set, int i);
  void ShowHint();
  // A tap on a picture beside every open hot spot: a small wrong mark where the finger landed,
  // so the player sees what was missed. Nothing once all five are found.
  void Miss();
  void SetGameControl(shell::GameControl* g) { gameControl = g; }

  shell::PuzzleHost& host;  // where answers, sounds and the hint button go
  shell::GameControl* gameControl = nullptr;
  plat::NodeRef i1, i2, i3;                    // i1 and i2 show the first picture, i3 the second
  std::array<plat::NodeRef, kSpots> bt1, bt2;  // hot spot i is difference i in both sets
  plat::NodeRef foundLabel;                    // "2 / 5"
  int countF = 0;
  float ringSize = 100;     // a found ring across, where the spots are far enough apart
  float ringSizeMin = 40;   // and never less than this
  float missMarkSize = 64;  // across; smaller than a hot spot, so it shows the finger's place

 private:
  void ShowFound();
  // Counts set-ups, so that a win still pending from an earlier one is dropped.
  int setUps_ = 0;
};

// The found mark of a hot spot: its first child.
plat::Node* FoundMark(plat::Node* spot);

}  // namespace answers
