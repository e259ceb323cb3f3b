/*
 * Makes the puzzles' decisions from plain values, without touching a node or the host: which keys
 * count, whether a number is right, how letters are dealt, which spot a tap means and which
 * pictures a record needs. The panels' components and set-ups call these functions and act on the
 * results. Unfit record text ends in an exception, while a search for a spot that finds none
 * returns -1.
 */
#include "puzzles/answers/rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/random.h"
#include "shell/level_record.h"

namespace answers {

bool AcceptsDigit(const std::string& typed, int limit) {
  // Compared as signed numbers, so a limit of 0 or below refuses every digit instead of turning
  // into a huge one.
  return static_cast<long>(typed.size()) < limit;
}

// White space around the number is ignored, but the rest must be digits to the end: " 042 "
// matches 42, while "4 2", "42x" and an empty entry do not.
bool IsRightNumber(const std::string& typed, int answer) {
  size_t first = typed.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  size_t last = typed.find_last_not_of(" \t\r\n");
  const char* begin = typed.data() + first;
  const char* end = typed.data() + last + 1;
  // Wider than the answer, so that 4294967317 stays itself and does not wrap round to 21.
  long long value = 0;
  auto [p, ec] = std::from_chars(begin, end, value);
  // Too many digits for a number cannot be the answer either.
  if (ec != std::errc() || p != end) return false;
  return value == answer;
}

const std::array<const char*, 26> kFillerAlphabet = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                     "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                     "S", "T", "U", "V", "X", "Y", "Z", "W"};

std::string ToUpperAscii(const std::string& s) {
  std::string out = s;
  // toupper takes only unsigned char values and EOF, so a negative char has to be cast first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool AcceptsLetter(const std::string& shown) {
  return shown.size() < kWordDisplayLimit;
}

// Reckons every letter 1.12 em wide. With a width of 560 and a largest size of 52, ten letters get
// 560 / 11.2 = 50, while five keep 52. No letters returns early, before the division by zero.
float FitFontSize(size_t letters, float width, float largest) {
  constexpr float kWidestEm = 1.12f;
  if (letters == 0) return largest;
  return std::min(largest, width / (kWidestEm * static_cast<float>(letters)));
}

// Each letter of the word takes a random button off the free list, so none overwrites another, and
// the buttons left over get random fillers: a 5-letter word on 12 buttons leaves 7. A word longer
// than the buttons loses its end; an empty alphabet leaves the spare buttons with empty strings.
std::vector<std::string> DealLetters(const std::string& word, size_t buttons,
                                     const std::vector<std::string>& alphabet,
                                     plat::Random& random) {
  std::vector<std::string> letters(buttons);
  std::vector<size_t> free(buttons);
  for (size_t i = 0; i < buttons; ++i) free[i] = i;
  for (char c : word) {
    if (free.empty()) break;
    auto p = static_cast<size_t>(random.Range(0, static_cast<int>(free.size())));
    letters[free[p]] = std::string(1, c);
    free.erase(free.begin() + static_cast<long>(p));
  }
  for (size_t i : free) {
    if (alphabet.empty()) break;
    auto q = static_cast<size_t>(random.Range(0, static_cast<int>(alphabet.size())));
    letters[i] = ToUpperAscii(alphabet[q]);
  }
  return letters;
}

plat::Vec2 ParseSpot(const std::string& text) {
  // Only x and y count: anything after a second "/" is ignored.
  std::vector<std::string> parts = shell::Split(text, '/');
  // A number that fails to parse falls through to the throw below, so it gives the same message as
  // a missing "/".
  try {
    if (parts.size() >= 2) return {shell::ParseDec(parts[0]), shell::ParseDec(parts[1])};
  } catch (const std::invalid_argument&) {
  }
  throw std::invalid_argument("spot '" + text + "' is not x/y");
}

int SpotAt(plat::Vec2 p, const std::array<plat::Vec2, kSpots>& centres, plat::Vec2 size) {
  int best = -1;
  float bestDistance = 0;
  for (int i = 0; i < kSpots; ++i) {
    auto k = static_cast<size_t>(i);
    plat::Vec2 d = p - centres[k];
    // The box decides who may win, the distance who does. With 80 wide boxes centred at x 0 and
    // 50, a tap at 30 is in both and goes to the second, 20 away against 30. On a tie the lower
    // index stays.
    if (std::abs(d.x) > size.x / 2 || std::abs(d.y) > size.y / 2) continue;
    if (best < 0 || d.Length() < bestDistance) best = i, bestDistance = d.Length();
  }
  return best;
}

int HintSpot(int found, const std::array<bool, kSpots>& open) {
  if (found >= kSpots) return -1;
  for (int i = 0; i < kSpots; ++i)
    if (open[static_cast<size_t>(i)]) return i;
  return -1;
}

std::string LevelPicture(int lv) {
  return "Levels/" + std::to_string(lv);
}

std::string ChoicePicture(int lv, int k) {
  // Level 12, picture 3 gives "Levels/12rs/12rs3".
  std::string n = std::to_string(lv);
  return "Levels/" + n + "rs/" + n + "rs" + std::to_string(k);
}

std::string DifferencePicture(int lv, int which) {
  return "Levels/" + std::to_string(lv) + "/1_" + std::to_string(which);
}

float PictureScale(const shell::LevelRecord& record) {
  float s = record.Dec(1);
  // Written as a negation so that NaN, which fails both comparisons, is refused too.
  if (!(s > 0 && s <= kMaxPictureScale))
    throw shell::RecordError(
        1, "field 1: picture scale " + record.Text(1) + " is not above 0 and at most 2");
  return s;
}

std::vector<std::string> PicturesOfRecord(const shell::LevelRecord& record) {
  int lv = record.level();
  switch (record.Int(0)) {
    case 0:
    case 3:
      return {LevelPicture(lv)};
    case 2: {
      std::vector<std::string> out{LevelPicture(lv)};
      for (int k = 1; k <= 6; ++k) out.push_back(ChoicePicture(lv, k));
      return out;
    }
    case 7:
      return {DifferencePicture(lv, 1), DifferencePicture(lv, 2)};
    default:
      return {};
  }
}

// A ring is as wide as the distance to the nearest other centre, so neighbours at most touch,
// until the lower bound takes over. With bounds 100 and 40, a nearest centre 150 away gives 100,
// 70 gives 70, and 30 gives 40, where the rings overlap.
std::array<float, kSpots> RingSizes(const std::array<plat::Vec2, kSpots>& centres, float largest,
                                    float smallest) {
  std::array<float, kSpots> out;
  for (size_t i = 0; i < centres.size(); ++i) {
    float d = largest;
    for (size_t j = 0; j < centres.size(); ++j)
      if (j != i)
        d = std::min(d, std::hypot(centres[i].x - centres[j].x, centres[i].y - centres[j].y));
    out[i] = std::max(smallest, d);
  }
  return out;
}

std::string FoundText(int found) {
  return std::to_string(found) + " / " + std::to_string(kSpots);
}

KeyPress ReadPanelKey(const std::string& key) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const std::string pad = "keypad ";
  if (key.size() == 1 && isDigit(key[0])) return {PanelKey::kDigit, key[0]};
  // "keypad 7" passes; "keypad ." has the right length but no digit at its end, and "keypad enter"
  // is too long and is matched further down.
  if (key.size() == pad.size() + 1 && key.compare(0, pad.size(), pad) == 0 && isDigit(key.back()))
    return {PanelKey::kDigit, key.back()};
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
    return {PanelKey::kLetter, static_cast<char>(key[0] - 'a' + 'A')};
  if (key == "backspace" || key == "delete") return {PanelKey::kClear, 0};
  if (key == "return" || key == "keypad enter") return {PanelKey::kOk, 0};
  return {};
}

}  // namespace answers
