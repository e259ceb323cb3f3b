// The positions of one set of blocks as packed keys, for searches that walk many of them: each
// block's lead coordinate in three bits, block 0 lowest, and the cells each block covers at each
// lead as a 36-bit mask, so a slide's reach is a few mask tests rather than a board built anew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzles/woodblocks/rules.h"

namespace woodblocks {

// 21 blocks of three bits fill a 64-bit key.
inline constexpr size_t kMaxGraphBlocks = 21;

class SlideGraph {
 public:
  // The blocks must lie on the board and number at most kMaxGraphBlocks.
  explicit SlideGraph(const std::vector<Block>& blocks) : blocks_(blocks) {
    for (size_t i = 0; i < blocks_.size(); ++i) {
      Block b = blocks_[i];
      for (int p = 0; p + b.cells() <= kSide; ++p) {
        b.SetLead(p);
        uint64_t m = 0;
        for (int c : Covers(b)) m |= uint64_t{1} << c;
        masks_[i][static_cast<size_t>(p)] = m;
      }
    }
  }

  uint64_t Key(const std::vector<Block>& board) const {
    uint64_t k = 0;
    for (size_t i = 0; i < board.size(); ++i)
      k |= static_cast<uint64_t>(board[i].lead()) << (3 * i);
    return k;
  }
  static int Lead(uint64_t key, size_t i) { return static_cast<int>((key >> (3 * i)) & 7); }

  std::vector<Block> Board(uint64_t key) const {
    std::vector<Block> out = blocks_;
    for (size_t i = 0; i < out.size(); ++i) out[i].SetLead(Lead(key, i));
    return out;
  }

  // Calls f(next, slide) for every state one slide away.
  template <class F>
  void Neighbours(uint64_t key, F&& f) const {
    uint64_t occ = 0;
    for (size_t i = 0; i < blocks_.size(); ++i) occ |= masks_[i][static_cast<size_t>(Lead(key, i))];
    for (size_t i = 0; i < blocks_.size(); ++i) {
      const int from = Lead(key, i);
      const uint64_t others = occ & ~masks_[i][static_cast<size_t>(from)];
      const uint64_t clear = key & ~(uint64_t{7} << (3 * i));
      const int last = kSide - blocks_[i].cells();
      const int index = static_cast<int>(i);
      for (int q = from + 1; q <= last && !(masks_[i][static_cast<size_t>(q)] & others); ++q)
        f(clear | static_cast<uint64_t>(q) << (3 * i), Move{index, q});
      for (int q = from - 1; q >= 0 && !(masks_[i][static_cast<size_t>(q)] & others); --q)
        f(clear | static_cast<uint64_t>(q) << (3 * i), Move{index, q});
    }
  }

 private:
  std::vector<Block> blocks_;
  std::array<std::array<uint64_t, kSide>, kMaxGraphBlocks> masks_{};
};

// A set of keys in one flat table, open addressing: no allocation per key. No lead is 7, so a
// key of all ones never names a position and marks an empty slot.
class KeySet {
 public:
  KeySet() : slots_(1024, kEmpty) {}
  // False when the key was in already.
  bool Insert(uint64_t key) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    if (!Place(slots_, key)) return false;
    ++size_;
    return true;
  }
  size_t size() const { return size_; }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  static bool Place(std::vector<uint64_t>& slots, uint64_t key) {
    const size_t mask = slots.size() - 1;
    for (size_t s = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;;
         s = (s + 1) & mask) {
      if (slots[s] == key) return false;
      if (slots[s] == kEmpty) {
        slots[s] = key;
        return true;
      }
    }
  }
  void Grow() {
    std::vector<uint64_t> bigger(2 * slots_.size(), kEmpty);
    for (uint64_t k : slots_)
      if (k != kEmpty) Place(bigger, k);
    slots_.swap(bigger);
  }
  std::vector<uint64_t> slots_;
  size_t size_ = 0;
};

}  // namespace woodblocks
