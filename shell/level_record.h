// One level record split into its fields, with strict readers that name the failing field.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace shell {

// A missing field or one that does not parse; stops the level's set-up.
class RecordError : public std::runtime_error {
 public:
  RecordError(size_t field, const std::string& what) : std::runtime_error(what), field_(field) {}
  size_t field() const { return field_; }

 private:
  size_t field_;
};

// Splits at every ',' keeping empty fields.
std::vector<std::string> Split(const std::string& text, char sep);
// Whole-field decimal integer (leading '-' allowed); throws std::invalid_argument otherwise.
int ParseInt(const std::string& s);
// Decimal number with '.' as separator; throws std::invalid_argument otherwise.
float ParseDec(const std::string& s);

class LevelRecord {
 public:
  LevelRecord(int level, std::string text);
  int level() const { return level_; }
  const std::string& text() const { return text_; }
  size_t size() const { return fields_.size(); }
  const std::string& Text(size_t i) const;
  int Int(size_t i) const;
  float Dec(size_t i) const;
  // Every field from i to the last one; empty when the record ends before i.
  std::vector<int> IntsFrom(size_t i) const;
  std::vector<std::string> TextsFrom(size_t i) const;

 private:
  int level_;
  std::string text_;
  std::vector<std::string> fields_;
};

}  // namespace shell
