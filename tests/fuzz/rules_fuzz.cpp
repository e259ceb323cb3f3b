// The texts each puzzle kind reads from its level record, straight into the kind's own readers
// (and, where a board reads, its solver): the first byte picks the reader, the rest is the text.
// Readers may refuse a text only with the exceptions they document.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzles/answers/rules.h"
#include "puzzles/blockfit/rules.h"
#include "puzzles/bricks/rules.h"
#include "puzzles/matchsticks/rules.h"
#include "puzzles/tiles/rules.h"
#include "puzzles/woodblocks/rules.h"
#include "shell/level_record.h"

namespace {

void Record(const std::string& text) {
  shell::LevelRecord r(1, text);
  for (size_t i = 0; i <= r.size(); ++i) {
    try {
      r.Int(i);
    } catch (const shell::RecordError&) {
    }
    try {
      r.Dec(i);
    } catch (const shell::RecordError&) {
    }
    try {
      r.IntsFrom(i);
    } catch (const shell::RecordError&) {
    }
    r.TextsFrom(i);
  }
  try {
    answers::PicturesOfRecord(r);
  } catch (const shell::RecordError&) {
  } catch (const std::out_of_range&) {
  }
}

void Bricks(const std::string& text) {
  try {
    bricks::BrickLayout l = bricks::ParseBrickString(text);
    if (l.columns < 1) std::abort();
  } catch (const std::invalid_argument&) {
  }
}

void Spot(const std::string& text) {
  try {
    answers::ParseSpot(text);
  } catch (const std::invalid_argument&) {
  }
}

// "ver,hor,pieces,hides": the four block-fitting fields, then a cover of the board if it reads.
void Blockfit(const std::string& text) {
  std::vector<std::string> f = shell::Split(text, ',');
  if (f.size() != 4) return;
  try {
    blockfit::Board b =
        blockfit::ParseBoard(shell::ParseInt(f[0]), shell::ParseInt(f[1]), f[2], f[3]);
    if (b.cells() <= 48) blockfit::SolveCover(b);
  } catch (const std::invalid_argument&) {
  }
  for (const std::string& code : shell::Split(f[2], '/')) {
    try {
      blockfit::ShapeOf(blockfit::ParsePieceCode(code));
    } catch (const std::invalid_argument&) {
    }
  }
}

// "target,code,code,...": the wood-block fields, then a solution if the board is sound.
void Woodblocks(const std::string& text) {
  std::vector<std::string> f = shell::Split(text, ',');
  if (f.size() < 2 || f.size() > 14) return;
  try {
    plat::Vec2 target = woodblocks::ParseTarget(f[0]);
    std::vector<woodblocks::Block> blocks;
    for (size_t i = 1; i < f.size(); ++i)
      blocks.push_back(woodblocks::DecodeBlock(shell::ParseInt(f[i])));
    if (woodblocks::CheckBoard(blocks).empty()) {
      for (size_t i = 0; i < blocks.size(); ++i) woodblocks::SlideLimits(blocks, i);
      woodblocks::Solve(blocks, target);
    }
  } catch (const std::invalid_argument&) {
  }
}

void Matchsticks(const std::string& text) {
  try {
    matchsticks::MatchLevel lv = matchsticks::ReadLevel(shell::LevelRecord(1, text));
    matchsticks::Board b = matchsticks::StartBoard(lv);
    matchsticks::Judge(b);
    matchsticks::EquationText(b);
    matchsticks::Solve(b, 2);
  } catch (const shell::RecordError&) {
  }
}

// "codes|cells|cells|...": a tile layout's layer codes joined by '/', then each layer's cells
// ('#' a tile), read as the board reads them: which cells each tile covers, where each layer
// sits, which tiles are free and where a stuck tile would be set down.
void Tiles(const std::string& text) {
  std::vector<std::string> parts = shell::Split(text, '|');
  tiles::Standing st;
  st.codes = shell::Split(parts[0], '/');
  std::vector<std::string> entries;
  for (size_t l = 1; l < parts.size(); ++l) {
    for (char c : parts[l]) entries.push_back(std::to_string(l) + (c == '#' ? "ct" : "nn"));
    if (l <= tiles::kMaxLayers)
      for (char c : parts[l]) st.tile[l - 1].push_back(c == '#');
  }
  st.rows = static_cast<int>(st.tile[0].size()) / tiles::kColumns;
  auto layers = tiles::SplitLayers(entries);
  for (size_t l = 0; l < layers.size(); ++l)
    for (size_t k = 0; k < layers[l].size(); ++k)
      tiles::CoveredCells(l < st.codes.size() ? st.codes[l] : "ct", static_cast<int>(k),
                          static_cast<int>(l > 0 ? layers[l - 1].size() : 0));
  for (const std::string& code : st.codes) tiles::LayerOffset(code);
  auto free = tiles::FreeTiles(st);
  for (size_t i = 0; i < free.size() && i < 8; ++i)
    tiles::RestingCell(st, free[i].first, free[i].second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 2048) return -1;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static void (*const kReaders[])(const std::string&) = {Record,     Bricks,      Spot, Blockfit,
                                                         Woodblocks, Matchsticks, Tiles};
  kReaders[data[0] % std::size(kReaders)](text);
  return 0;
}
