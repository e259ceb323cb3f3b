#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/random.h"
#include "puzzles/answers/answer_words.h"
#include "puzzles/answers/rules.h"
#include "shell/level_record.h"

namespace answers {
namespace {

TEST(NumberRules, DigitLimitCountsEveryTypedCharacter) {
  EXPECT_TRUE(AcceptsDigit("", 2));
  EXPECT_TRUE(AcceptsDigit("2", 2));
  EXPECT_FALSE(AcceptsDigit("21", 2));
  EXPECT_FALSE(AcceptsDigit("215", 2));
  EXPECT_TRUE(AcceptsDigit("05", 3));
  EXPECT_FALSE(AcceptsDigit("", 0));
}

TEST(NumberRules, JudgesTheTypedDigitsAsANumber) {
  struct Case {
    const char* typed;
    int answer;
    bool right;
  } cases[] = {
      {"21", 21, true},
      {"12", 21, false},
      {"2", 21, false},
      {"051", 51, true},
      {"0051", 51, true},  // leading zeros are digits, not value
      {"", 0, false},
      {"   ", 0, false},  // nothing typed is wrong, even for answer 0
      {"0", 0, true},
      {"364", 364, true},
      {"99999999999999999999", 0, false},  // too long for a number: wrong, not a crash
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsRightNumber(c.typed, c.answer), c.right) << '"' << c.typed << "\" vs " << c.answer;
}

std::vector<std::string> Alphabet() {
  return {kFillerAlphabet.begin(), kFillerAlphabet.end()};
}

TEST(WordRules, SixAnswerWordsPickedByIndex) {
  ASSERT_EQ(resWords.size(), 6u);
  EXPECT_EQ(GetRsType3(0), "pancake");
  EXPECT_EQ(GetRsType3(5), "cuisine");
  EXPECT_THROW(GetRsType3(6), std::out_of_range);
  EXPECT_THROW(GetRsType3(-1), std::out_of_range);
}

TEST(WordRules, FillerAlphabetHasEveryLetterOnceWithWLast) {
  std::string all;
  for (const char* l : kFillerAlphabet) all += l;
  EXPECT_EQ(all, "ABCDEFGHIJKLMNOPQRSTUVXYZW");
}

// Counts letters of a deal, so that "every letter of the word is on some button" can be
// checked without knowing where the random draws put them.
std::map<std::string, int> Count(const std::vector<std::string>& letters) {
  std::map<std::string, int> m;
  for (auto& l : letters) ++m[l];
  return m;
}

TEST(WordRules, EveryLetterOfTheWordGetsItsOwnButton) {
  for (const char* word : {"PANCAKE", "FOOTBALL", "CARPET", "PARIS", "TIMELINE", "CUISINE"}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      plat::Random random(seed);
      std::vector<std::string> letters = DealLetters(word, 12, Alphabet(), random);
      ASSERT_EQ(letters.size(), 12u);
      auto have = Count(letters);
      std::map<std::string, int> need;
      for (char c : std::string(word)) ++need[std::string(1, c)];
      for (auto& [l, n] : need)
        EXPECT_GE(have[l], n) << word << " seed " << seed << " letter " << l;
      for (auto& l : letters) {
        ASSERT_EQ(l.size(), 1u);
        EXPECT_TRUE(l[0] >= 'A' && l[0] <= 'Z') << l;
      }
    }
  }
}

TEST(WordRules, AsManyButtonsAsLettersSpellsAPermutationOfTheWord) {
  plat::Random random(7);
  std::vector<std::string> letters = DealLetters("PANCAKE", 7, Alphabet(), random);
  std::string joined;
  for (auto& l : letters) joined += l;
  std::string a = joined, b = "PANCAKE";
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST(WordRules, FollowsTheDrawsOfTheRandomSource) {
  // The word's letters take the free buttons the draws name, in order; then fillers.
  plat::Random a(3), b(3);
  std::vector<std::string> letters = DealLetters("AB", 4, Alphabet(), a);
  std::vector<size_t> free{0, 1, 2, 3};
  std::vector<std::string> expect(4);
  for (char c : std::string("AB")) {
    auto p = static_cast<size_t>(b.Range(0, static_cast<int>(free.size())));
    expect[free[p]] = std::string(1, c);
    free.erase(free.begin() + static_cast<long>(p));
  }
  for (size_t i : free) expect[i] = kFillerAlphabet[static_cast<size_t>(b.Range(0, 26))];
  EXPECT_EQ(letters, expect);
}

TEST(WordRules, FillersAreUpperCaseEvenFromALowerCaseAlphabet) {
  plat::Random random(1);
  for (auto& l : DealLetters("", 6, {"q"}, random)) EXPECT_EQ(l, "Q");
  EXPECT_EQ(ToUpperAscii("pancake"), "PANCAKE");
}

TEST(WordRules, DisplayTakesLettersUpToFourteen) {
  EXPECT_TRUE(AcceptsLetter(""));
  EXPECT_TRUE(AcceptsLetter(std::string(13, 'A')));
  EXPECT_FALSE(AcceptsLetter(std::string(14, 'A')));
  EXPECT_FALSE(AcceptsLetter(std::string(20, 'A')));
}

TEST(PanelKeys, ReadsTheKeysOfTheNumberAndLetterPanels) {
  struct Case {
    const char* key;
    PanelKey what;
    char value;
  };
  const Case cases[] = {
      {"0", PanelKey::kDigit, '0'},
      {"9", PanelKey::kDigit, '9'},
      {"keypad 4", PanelKey::kDigit, '4'},
      {"a", PanelKey::kLetter, 'A'},
      {"z", PanelKey::kLetter, 'Z'},
      {"backspace", PanelKey::kClear, 0},
      {"delete", PanelKey::kClear, 0},
      {"return", PanelKey::kOk, 0},
      {"keypad enter", PanelKey::kOk, 0},
      {"escape", PanelKey::kNone, 0},
      {"space", PanelKey::kNone, 0},
      {"keypad +", PanelKey::kNone, 0},
      {"keypad 12", PanelKey::kNone, 0},
      {"A", PanelKey::kNone, 0},
      {"", PanelKey::kNone, 0},
      {"f1", PanelKey::kNone, 0},
  };
  for (const Case& c : cases) {
    KeyPress k = ReadPanelKey(c.key);
    EXPECT_EQ(k.what, c.what) << c.key;
    EXPECT_EQ(k.value, c.value) << c.key;
  }
}

TEST(DifferenceRules, RingsShrinkToTheNearestSpotButNotBelowTheSmallest) {
  // Spots 0 and 1 are 30 apart, 2 is 60 from 1, 3 and 4 far from everything.
  std::array<plat::Vec2, kSpots> c{{{0, 0}, {30, 0}, {30, 60}, {500, 0}, {-500, 0}}};
  std::array<float, kSpots> r = RingSizes(c, 100, 40);
  EXPECT_EQ(r[0], 40.f);  // 30 apart: the smallest ring
  EXPECT_EQ(r[1], 40.f);
  EXPECT_EQ(r[2], 60.f);
  EXPECT_EQ(r[3], 100.f);
  EXPECT_EQ(r[4], 100.f);
  EXPECT_EQ(FoundText(0), "0 / 5");
  EXPECT_EQ(FoundText(5), "5 / 5");
}

TEST(AnswerRules, PictureScaleIsAboveZeroAndAtMostTwo) {
  for (const char* good : {"0,1,2,21", "3,0.8,2", "2,0.9,4", "0,2,2,21", "0,0.01,2,21"})
    EXPECT_GT(PictureScale(shell::LevelRecord(1, good)), 0) << good;
  // 120 drew the riddle picture 120 times its size: gigabytes for the software renderer.
  for (const char* bad :
       {"0,120,2,21", "0,2.01,2,21", "0,0,2,21", "0,-1,2,21", "0,-0,2,21", "0,big,2,21", "0"})
    EXPECT_THROW(PictureScale(shell::LevelRecord(1, bad)), shell::RecordError) << bad;
}

TEST(DifferenceRules, ReadsSpotPositions) {
  struct Case {
    const char* text;
    plat::Vec2 at;
  } cases[] = {{"90.5/28.23", {90.5f, 28.23f}},
               {"-170.2/-122", {-170.2f, -122.f}},
               {"-1.2/0", {-1.2f, 0.f}},
               {"1/2/3", {1.f, 2.f}}};  // only the first two parts count
  for (const Case& c : cases) {
    plat::Vec2 v = ParseSpot(c.text);
    EXPECT_FLOAT_EQ(v.x, c.at.x) << c.text;
    EXPECT_FLOAT_EQ(v.y, c.at.y) << c.text;
  }
  for (const char* bad : {"", "90.5", "90,5/1", "a/b", "1/", "/1", "1;2"})
    EXPECT_THROW(ParseSpot(bad), std::invalid_argument) << bad;
}

TEST(DifferenceRules, ATapBelongsToTheNearestSpotUnderIt) {
  // Level 39's fish and jellyfish: their 80x80 spots overlap, the fish's centre lies in both.
  const std::array<plat::Vec2, kSpots> c = {
      {{49.1f, -59.8f}, {9.2f, -133.7f}, {-206.6f, -142.9f}, {-182.6f, 30.1f}, {-158.6f, 62.7f}}};
  const plat::Vec2 size{80, 80};
  EXPECT_EQ(SpotAt(c[3], c, size), 3);
  EXPECT_EQ(SpotAt(c[4], c, size), 4);
  EXPECT_EQ(SpotAt({-170, 46}, c, size), 4);            // a little nearer the jellyfish
  EXPECT_EQ(SpotAt({-215, 20}, c, size), 3);            // only in the fish's spot
  EXPECT_EQ(SpotAt({200, 150}, c, size), -1);           // beside every spot
  EXPECT_EQ(SpotAt({49.1f + 39, -59.8f}, c, size), 0);  // just inside the edge
  EXPECT_EQ(SpotAt({49.1f + 41, -59.8f}, c, size), -1);
}

TEST(DifferenceRules, HintFindsTheFirstOpenSpotWhileAnyIsLeft) {
  EXPECT_EQ(HintSpot(0, {true, true, true, true, true}), 0);
  EXPECT_EQ(HintSpot(2, {false, false, true, true, true}), 2);
  EXPECT_EQ(HintSpot(2, {false, true, false, true, true}), 1);
  EXPECT_EQ(HintSpot(4, {false, false, false, false, true}), 4);
  EXPECT_EQ(HintSpot(5, {false, false, false, false, false}), -1);
  EXPECT_EQ(HintSpot(5, {true, true, true, true, true}), -1);  // all found: nothing
  EXPECT_EQ(HintSpot(0, {false, false, false, false, false}), -1);
}

TEST(PicturePaths, AreBuiltFromTheLevelNumber) {
  EXPECT_EQ(LevelPicture(4), "Levels/4");
  EXPECT_EQ(ChoicePicture(4, 3), "Levels/4rs/4rs3");
  EXPECT_EQ(ChoicePicture(10, 6), "Levels/10rs/10rs6");
  EXPECT_EQ(DifferencePicture(17, 1), "Levels/17/1_1");
  EXPECT_EQ(DifferencePicture(17, 2), "Levels/17/1_2");
  EXPECT_EQ(PicturesOfRecord(shell::LevelRecord(21, "2,1,6")).at(6), "Levels/21rs/21rs6");
  EXPECT_EQ(PicturesOfRecord(shell::LevelRecord(8, "3,1,0")), std::vector<std::string>{"Levels/8"});
  EXPECT_TRUE(PicturesOfRecord(shell::LevelRecord(12, "4,5")).empty());
}

}  // namespace
}  // namespace answers
