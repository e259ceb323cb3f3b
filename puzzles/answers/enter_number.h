// Number answer (puzzle type 0): a picture riddle answered by typing a whole number.
#pragma once

#include <string>

#include "platform/node.h"

namespace shell {
class PuzzleHost;
}

namespace answers {

class EnterNumber : public plat::Component {
 public:
  explicit EnterNumber(shell::PuzzleHost& h) : host(h) {}
  void EnterTheNumbers(int i);  // digit button i
  void ClearNum();              // clear button, and every set-up
  void Ok();                    // OK button
  void SetScaleContent(float s);
  void SetContent(const plat::Sprite* s);
  void SetLimit(int l) { litmits = l; }
  void SetResult(int r) { theResult = r; }
  void SetTheResult(int res) { theResult = res; }
  int GetResult() const { return theResult; }
  // Hint bought with a video: the answer shows in the display; what was typed stays typed.
  void ShowHint();
  // Start over: the display empty, as the level opened. No click: the restart button has its own.
  void Restart();

  shell::PuzzleHost& host;  // where answers and sounds go
  plat::NodeRef resultTex;  // text label
  plat::NodeRef content;    // image
  int litmits = 2;
  std::string num = "-1";
  int theResult = 21;

 private:
  void Show(const std::string& text);
};

}  // namespace answers
