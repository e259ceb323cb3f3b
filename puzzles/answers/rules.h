// Rules of the answer puzzles that need no scene: judging a typed number, dealing the
// letters of a word onto buttons, reading a difference's spot and the picture paths of a level.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/math.h"

namespace plat {
class Random;
}
namespace shell {
class LevelRecord;
}

namespace answers {

// ----- Number answer
// A digit may be added while fewer than `limit` are typed.
bool AcceptsDigit(const std::string& typed, int limit);
// The typed digits read as a decimal number equal the answer. Nothing typed (or only blanks)
// is wrong; leading zeros count as digits but not in the value ("051" is 51).
bool IsRightNumber(const std::string& typed, int answer);

// ----- Letter word
inline constexpr size_t kWordDisplayLimit = 14;  // a display this long takes no more letters
// Filler letters, A to Z with W last; the order fixes which letter a seeded draw gives.
extern const std::array<const char*, 26> kFillerAlphabet;
std::string ToUpperAscii(const std::string& s);
bool AcceptsLetter(const std::string& shown);
// Font size at which `letters` of the widest capital (W, about 1.1 em in the game's bold
// font) still fit on one line `width` wide; never more than `largest`.
float FitFontSize(size_t letters, float width, float largest);
// Letters for `buttons` buttons in button order: each letter of `word` (first to last) goes
// onto a button drawn at random among those still free, then every free button, in order,
// gets a random letter of `alphabet` in upper case. Every letter of the word, repeats included,
// has its own button. The caller makes sure word.size() <= buttons.
std::vector<std::string> DealLetters(const std::string& word, size_t buttons,
                                     const std::vector<std::string>& alphabet,
                                     plat::Random& random);

// ----- Find the differences
inline constexpr int kSpots = 5;
inline constexpr double kWinDelaySeconds = 1.0;
// "90.5/28.23" -> (90.5, 28.23): anchored position of a hot spot in its picture's units,
// origin at the centre, y up. Throws std::invalid_argument naming the text otherwise.
plat::Vec2 ParseSpot(const std::string& text);
// Hot spots may overlap (two differences close together). A tap at p, in the spots' parent
// units, belongs to the spot nearest to it among those whose rect of `size` holds p, found or
// not; -1 when none holds p.
int SpotAt(plat::Vec2 p, const std::array<plat::Vec2, kSpots>& centres, plat::Vec2 size);
// The found ring of each spot: `largest` across, or the distance to the nearest other spot
// when that is less (never under `smallest`), so two rings close together meet at most and
// neither circles its neighbour's difference.
std::array<float, kSpots> RingSizes(const std::array<plat::Vec2, kSpots>& centres, float largest,
                                    float smallest);
// "2 / 5": differences found out of all.
std::string FoundText(int found);
// The spot a hint finds: the first one still open, or -1 when the hint does nothing (all
// found, or none open).
int HintSpot(int found, const std::array<bool, kSpots>& open);

// ----- Desktop keys (names as the window gives them, lower case)
// What a key does on the number or letter panel.
enum class PanelKey { kNone, kDigit, kLetter, kClear, kOk };
struct KeyPress {
  PanelKey what = PanelKey::kNone;
  char value = 0;  // '0' to '9' for a digit, 'A' to 'Z' for a letter
};
// "7" and "keypad 7" are digits, "q" is the letter Q, "backspace" (and "delete") clears,
// "return" and "keypad enter" are OK; any other key is kNone.
KeyPress ReadPanelKey(const std::string& key);

// ----- The riddle picture's scale: field 1 of the number, picture and letter records
inline constexpr float kMaxPictureScale = 2;
// Throws shell::RecordError unless the field is above 0 and at most kMaxPictureScale: a larger
// one would draw the picture many screens wide (and the renderer allocate it whole).
float PictureScale(const shell::LevelRecord& record);

// ----- Picture paths (resource paths without ".png")
std::string LevelPicture(int lv);                  // Levels/4
std::string ChoicePicture(int lv, int k);          // Levels/4rs/4rs3
std::string DifferencePicture(int lv, int which);  // Levels/17/1_1 (which 1) or 1_2 (which 2)
// Every picture the record of level lv loads (none for the kinds that load no picture).
std::vector<std::string> PicturesOfRecord(const shell::LevelRecord& record);

}  // namespace answers
