/*
 * Splits a level record at its commas once, at construction, and converts a field to a number when
 * it is asked for. Int and Dec fetch the field through Text, which throws RecordError for a
 * missing index. They also turn a parser's std::invalid_argument into a RecordError, so one
 * exception type carries the failing index.
 */
#include "shell/level_record.h"

#include <charconv>

namespace shell {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    // "a,,b" gives "a", "" and "b"; empty text gives one empty field, not zero.
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

int ParseInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so p must reach the end: "12x" reads as
  // 12 but is refused.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size())
    throw std::invalid_argument("'" + s + "' is not an integer");
  return v;
}

float ParseDec(const std::string& s) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size())
    throw std::invalid_argument("'" + s + "' is not a decimal number");
  return v;
}

// Members initialise in declaration order, so text_ is filled before it is split; the parameter
// has been moved from by then.
LevelRecord::LevelRecord(int level, std::string text)
    : level_(level), text_(std::move(text)), fields_(Split(text_, ',')) {}

const std::string& LevelRecord::Text(size_t i) const {
  if (i >= fields_.size()) throw RecordError(i, "field " + std::to_string(i) + " is missing");
  return fields_[i];
}

int LevelRecord::Int(size_t i) const {
  const std::string& f = Text(i);
  try {
    return ParseInt(f);
  } catch (const std::invalid_argument& e) {
    throw RecordError(i, "field " + std::to_string(i) + ": " + e.what());
  }
}

float LevelRecord::Dec(size_t i) const {
  const std::string& f = Text(i);
  try {
    return ParseDec(f);
  } catch (const std::invalid_argument& e) {
    throw RecordError(i, "field " + std::to_string(i) + ": " + e.what());
  }
}

std::vector<int> LevelRecord::IntsFrom(size_t i) const {
  std::vector<int> out;
  for (size_t k = i; k < fields_.size(); ++k) out.push_back(Int(k));
  return out;
}

std::vector<std::string> LevelRecord::TextsFrom(size_t i) const {
  if (i >= fields_.size()) return {};
  return {fields_.begin() + static_cast<long>(i), fields_.end()};
}

}  // namespace shell
