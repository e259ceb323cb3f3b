// The automation interface: one command per line in, one line of JSON out per command.
#pragma once

#include <string>

#include "platform/engine.h"
#include "shell/shell_scene.h"

namespace app {

class Automation {
 public:
  Automation(plat::Engine& engine, shell::ShellScene& game) : engine_(engine), game_(game) {}
  // Runs one command and returns its answer (without newline). Sets quit on "quit".
  std::string Execute(const std::string& line, bool& quit);
  std::string State();
  static const char* CommandHelp();

 private:
  void Frames(long n);
  plat::Engine& engine_;
  shell::ShellScene& game_;
};

}  // namespace app
