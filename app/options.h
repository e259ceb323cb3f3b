// The command line: one table of flags, read into what main needs, and the --help text made
// from the same table.
#pragma once

#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"

namespace app {

struct Options {
  plat::EngineConfig engine;  // window size 0x0 unless --window gave one
  GameOptions game;
  bool control = false;
  bool seeded = false;
  bool sized = false;
  bool verbose = false;
  std::string script;
};

struct ParsedArguments {
  enum Action { kRun, kHelp, kVersion, kError } action = kRun;
  Options options;
  std::string error;  // kError: what was wrong, one line
};

// args: the arguments after the program name. "--flag=value" is the same as "--flag value".
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The --help text: the flags, the keys and dataFile, where progress is kept.
// dataFile empty: there is no folder to save progress in.
std::string HelpText(const std::string& dataFile);

// "Fifty 1.0"
std::string VersionText();

}  // namespace app
