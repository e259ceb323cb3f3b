// One headless game for the fuzz targets that drive the whole scene: built once per process
// (building it per input would spend the run loading pictures), with settings kept in memory
// and the log silenced so a run prints only what the fuzzer reports.
#pragma once

#include <memory>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "platform/engine.h"

namespace fuzz {

struct HeadlessGame {
  std::unique_ptr<plat::Engine> engine;
  shell::ShellScene game;
  std::unique_ptr<app::Automation> automation;

  // Runs one command line, its answer dropped.
  void Run(const std::string& line) {
    bool quit = false;
    automation->Execute(line, quit);
  }
};

HeadlessGame& Game();

}  // namespace fuzz
