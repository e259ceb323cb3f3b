// Letter word (puzzle type 3): a picture riddle answered by spelling a word with letter
// buttons on which the word's letters are scattered among random ones.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/node.h"

namespace shell {
class PuzzleHost;
}

namespace answers {

class WordsScr : public plat::Component {
 public:
  explicit WordsScr(shell::PuzzleHost& h);
  void SetInfo(int lv, float _scale, const std::string& _result);
  void AddText(plat::NodeRef t);  // a letter button passes its own label
  void ClearText();
  void OkButton();
  const std::string& GetResult() const { return resultS; }
  // Hint bought with a video: the answer fills the display.
  void ShowHint();
  // A letter typed on a keyboard presses the first button showing it that has not been
  // pressed since the display was last emptied, or, when all have been, the first showing it
  // (a button may be pressed again). False when no button shows the letter.
  bool TypeLetter(char letter);
  // Start over: the display empty and the same letters on the same buttons, not a new deal.
  void Restart();

  shell::PuzzleHost& host;         // where answers and sounds go
  float scaleI = 1;                // kept for the scene; the puzzle does not use it
  plat::NodeRef content;           // image
  std::vector<plat::NodeRef> str;  // letter buttons
  plat::NodeRef res;               // text label
  std::string resultS;
  std::vector<std::string> apb;
  float resFontSize = 52;  // shrinks when a long text would not fit the display

 private:
  std::string Shown() const;
  void Show(const std::string& text);
  void ForgetPresses() { pressed.assign(str.size(), false); }
  std::vector<bool> pressed;  // by button, since the display was last emptied
};

// The first text label on the node itself or below it, depth first; null if none.
plat::Node* FirstLabel(plat::Node* n);

}  // namespace answers
