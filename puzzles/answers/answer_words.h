// The answers of the letter-word levels; field 2 of their records picks one.
#pragma once

#include <string>
#include <vector>

namespace answers {

extern const std::vector<std::string> resWords;
// Word i; std::out_of_range outside the list.
const std::string& GetRsType3(int i);

}  // namespace answers
