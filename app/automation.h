// The automation interface: one command per line in, one line of JSON out per command.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "shell/shell_scene.h"

namespace app {

// The file name of a "shot" line: everything after the command word, without the blanks
// around it.
std::string ShotFileName(const std::string& line);

class Automation {
 public:
  Automation(plat::Engine& engine, shell::ShellScene& game) : engine_(engine), game_(game) {}
  // Runs one command and returns its answer (without newline). Sets quit on "quit".
  std::string Execute(const std::string& line, bool& quit);
  std::string State();
  static const char* CommandHelp();

 private:
  // One command line split into words; w[0] is the command.
  struct Command {
    const std::string& line;
    std::vector<std::string> w;
    bool& quit;
  };
  struct Entry {
    const char* name;
    std::string (Automation::*run)(const Command& c);
  };
  static const Entry kCommands[];

  std::string Pointer(const Command& c);
  std::string Drag(const Command& c);
  std::string Wait(const Command& c);
  std::string FrameCount(const Command& c);
  std::string Key(const Command& c);
  std::string Shot(const Command& c);
  std::string Level(const Command& c);
  std::string StateCommand(const Command& c);
  std::string Quit(const Command& c);

  void Frames(long n);
  void QueuePointer(plat::PointerPhase phase, float x, float y);
  plat::Engine& engine_;
  shell::ShellScene& game_;
};

}  // namespace app
