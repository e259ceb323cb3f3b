// Fifty: command line, engine, scene, and either a window or the automation interface.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/game.h"
#include "app/options.h"
#include "platform/driver.h"
#include "platform/engine.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>

#include "shell/levels_info.h"
#endif

#ifndef FIFTY_APP_ID
#define FIFTY_APP_ID "org.fifty.game"
#endif

namespace {

// One line, not the whole usage: the error is what the player needs to see.
int Fail(const std::string& msg) {
  std::fprintf(stderr, "fifty: %s; see fifty --help\n", msg.c_str());
  return 2;
}

int RunCommands(std::istream& in, plat::Engine& engine, shell::ShellScene& game) {
  app::Automation automation(engine, game);
  std::string line;
  bool quit = false;
  while (!quit && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string answer = automation.Execute(line, quit);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (in.bad()) {
    std::fprintf(stderr, "fifty: reading the commands failed\n");
    return 1;
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
// The page keeps running after main returns: the game lives on here.
struct BrowserGame {
  std::unique_ptr<plat::Engine> engine;
  std::optional<shell::ShellScene> game;
};
std::unique_ptr<BrowserGame> g_browser;

void StartInBrowser() {
  plat::EngineConfig cfg;
  cfg.dataDir = "/save";  // IndexedDB-backed, see plat::WhenStorageReady
  cfg.renderer = "auto";  // WebGL
  cfg.appId = FIFTY_APP_ID;
  cfg.seed = static_cast<uint64_t>(emscripten_get_now() * 1000);
  // The window takes the canvas's size as the page laid it out; SDL follows it from then on.
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 &&
      h > 0) {
    cfg.windowWidth = static_cast<int>(w);
    cfg.windowHeight = static_cast<int>(h);
  }
  g_browser = std::make_unique<BrowserGame>();
  g_browser->engine = plat::Engine::Start(cfg);
  if (!g_browser->engine) return;
  plat::Engine& engine = *g_browser->engine;
  app::GameOptions options;
  g_browser->game.emplace(app::BuildGame(engine, options));
  plat::RunBrowser(engine);
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// For the browser test: the automation interface's state object (screen, nodes, settings).
extern "C" EMSCRIPTEN_KEEPALIVE const char* fifty_state() {
  // Static, so the returned pointer stays valid after the call; the next call overwrites the text.
  static std::string answer;
  answer = g_browser && g_browser->game
               ? app::Automation(*g_browser->engine, *g_browser->game).State()
               : std::string("{\"ok\":false,\"error\":\"not started\"}");
  return answer.c_str();
}

// For the browser test: replaces the record of level n (1 to 50), so that a malformed one can be
// shown to be caught where the level opens.
extern "C" EMSCRIPTEN_KEEPALIVE void fifty_set_level_record(int n, const char* record) {
  if (!g_browser || !g_browser->game || !g_browser->game->levelsInfo) return;
  auto& records = g_browser->game->levelsInfo->levelStr;
  // Levels count from 1 and records from 0, so level 1 is records[0]. A null record or a number
  // out of range is ignored.
  if (n >= 1 && n <= static_cast<int>(records.size()) && record) records[n - 1] = record;
}
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  (void)argc;
  (void)argv;
  plat::WhenStorageReady("/save", StartInBrowser);
  return 0;
#endif
  app::ParsedArguments parsed =
      app::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.action) {
    case app::ParsedArguments::kHelp: {
      std::string dir = plat::DefaultDataDir();
      std::string file =
          dir.empty() ? ""
                      : (std::filesystem::path(dir) / plat::SettingsStore::FileName()).string();
      std::printf("%s\n%s", app::HelpText(file).c_str(), app::Automation::CommandHelp());
      return 0;
    }
    case app::ParsedArguments::kVersion:
      std::printf("%s\n", app::VersionText().c_str());
      return 0;
    case app::ParsedArguments::kError:
      return Fail(parsed.error);
    case app::ParsedArguments::kRun:
      break;
  }
  app::Options& opts = parsed.options;
  plat::EngineConfig& cfg = opts.engine;
  bool control = opts.control, seeded = opts.seeded, sized = opts.sized;
  const std::string& script = opts.script;
  app::GameOptions& options = opts.game;
  bool automated = control || !script.empty();
  if (!seeded)
    cfg.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  if (automated && !cfg.headless) cfg.silent = true;
  // Without a size given, a headless run draws at the canvas's own size.
  if (cfg.headless && !sized) {
    cfg.windowWidth = 720;
    cfg.windowHeight = 1280;
  }
  // A player's window opens as it was last closed; runs driven by a program leave that alone.
  cfg.rememberWindow = !automated && !cfg.headless && !sized;
  cfg.logUrls = automated;
  // A player's start prepares its first screen while the window opens; driven runs keep their
  // data folder to the settings alone.
  cfg.prepareFirstScreen = !automated && !cfg.headless;
  cfg.appId = FIFTY_APP_ID;
  // Tests read the ad network's lines; a player's terminal stays quiet.
  plat::ShowTrace(automated || opts.verbose);
  if (cfg.dataDir.empty()) {
    std::string moved = plat::MoveEarlierDataDir(plat::DefaultDataDir());
    if (!moved.empty()) plat::Log(moved);
  }

  std::ifstream scriptFile;
  if (!script.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec))
      return Fail("--script " + script + " is a folder, not a file of commands");
    scriptFile.open(script);
    if (!scriptFile) return Fail("cannot read script " + script);
  }

  std::unique_ptr<plat::Engine> started = plat::Engine::Start(cfg);
  if (!started) return 1;
  plat::Engine& engine = *started;
  shell::ShellScene game = app::BuildGame(engine, options);
  if (!script.empty()) return RunCommands(scriptFile, engine, game);
  if (control) return RunCommands(std::cin, engine, game);
  plat::RunDesktop(engine);
  return 0;
}
