/*
 * Unpacks the compact layout strings of the catalogue into two parallel lists, cell entries and
 * placement codes, once at construction. The getters check a level number counted from 1 and
 * return references into those lists, valid while the component lives.
 */
#include "puzzles/tiles/levels_m.h"

#include <cstring>
#include <stdexcept>

#include "puzzles/tiles/rules.h"

namespace tiles {

int LevelsM::numberLevel = 120;

LevelsM::LevelsM() {
  for (const LayoutData& d : Catalogue()) {
    std::vector<std::string> codes;
    // Splits at slashes: "ct/dr" gives "ct" and "dr", and the last code needs no slash after it.
    for (const char* p = d.codes; *p;) {
      const char* end = std::strchr(p, '/');
      if (!end) end = p + std::strlen(p);
      codes.emplace_back(p, end);
      p = *end ? end + 1 : end;
    }
    std::vector<std::string> entries;
    size_t cells = std::strlen(d.cells);
    entries.reserve(cells);
    for (size_t i = 0; i < cells; ++i) {
      // With 4 rows of 8 columns, cell 31 is still in layer '1' and cell 32 starts layer '2'.
      char layer = static_cast<char>('1' + i / static_cast<size_t>(d.rows * kColumns));
      entries.push_back(std::string(1, layer) + (d.cells[i] == '#' ? "ct" : "nn"));
    }
    levels.push_back(std::move(entries));
    layerlv.push_back(std::move(codes));
  }
}

const std::vector<std::string>& LevelsM::GetLevelIndex(int level) const {
  if (level < 1 || level > static_cast<int>(levels.size()))
    throw std::out_of_range("no tile layout " + std::to_string(level));
  return levels[static_cast<size_t>(level - 1)];
}

const std::vector<std::string>& LevelsM::GetLayerIndex(int level) const {
  if (level < 1 || level > static_cast<int>(layerlv.size()))
    throw std::out_of_range("no tile layout " + std::to_string(level));
  return layerlv[static_cast<size_t>(level - 1)];
}

}  // namespace tiles
