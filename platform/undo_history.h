// The steps of a board game's play, newest last, for undo. Sealing it (a win) stops every
// take-back from then on, until it is cleared for a new start.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace plat {

template <class Step>
class UndoHistory {
 public:
  void Record(Step s) { steps_.push_back(std::move(s)); }
  // The newest step, taken off; nothing when there is none or the history is sealed.
  std::optional<Step> TakeBack() {
    if (!CanTakeBack()) return std::nullopt;
    Step s = std::move(steps_.back());
    steps_.pop_back();
    return s;
  }
  bool CanTakeBack() const { return !sealed_ && !steps_.empty(); }
  void Seal() { sealed_ = true; }
  bool sealed() const { return sealed_; }
  void Clear() {
    steps_.clear();
    sealed_ = false;
  }
  int size() const { return static_cast<int>(steps_.size()); }

 private:
  std::vector<Step> steps_;
  bool sealed_ = false;
};

}  // namespace plat
