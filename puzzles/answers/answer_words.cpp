/*
 * A fixed word list read by index; a negative index becomes a huge size_t, so it throws too.
 */
#include "puzzles/answers/answer_words.h"

namespace answers {

const std::vector<std::string> resWords{"pancake", "football", "carpet",
                                        "paris",   "timeline", "cuisine"};

const std::string& GetRsType3(int i) {
  return resWords.at(static_cast<size_t>(i));
}

}  // namespace answers
