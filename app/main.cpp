// Fifty: command line, engine, scene, and either a window or the automation interface.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "platform/driver.h"
#include "platform/engine.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <optional>

#include "shell/levels_info.h"
#endif

#ifndef FIFTY_APP_ID
#define FIFTY_APP_ID "org.fifty.game"
#endif

namespace {

const char* kUsage =
    "Usage: fifty [options]\n"
    "  --data-dir DIR     folder of the settings store (default: the per-user data folder)\n"
    "  --seed N           seed of the random source (default: from the clock)\n"
    "  --headless         no visible window (drawing still happens, screenshots work)\n"
    "  --window WxH       window size in pixels (default 540x960)\n"
    "  --renderer NAME    software or opengl (default software)\n"
    "  --control          read commands from standard input, answer each with one JSON line\n"
    "  --script FILE      the same commands from a file\n"
    "  --ads-fill RULE    which requests of the local test ad network fill: always, never,\n"
    "                     or every:N (the Nth, 2Nth ... request of each kind; default always)\n"
    "  --ads-latency S    seconds from an ad request to its answer (default 0.5; game time,\n"
    "                     so virtual in --control and --script mode)\n"
    "  --frame-report N   measuring: print one line on stderr at the first drawn frame and,\n"
    "                     after N drawn frames, one with the busiest frame, then quit\n"
    "  --help             this text\n"
    "In --control and --script mode the clock is virtual: time moves only by wait and frames.\n";

// Status 2 marks a wrong command line; failures after that, in the engine or while reading
// commands, give 1.
int Fail(const std::string& msg) {
  std::fprintf(stderr, "fifty: %s\n%s", msg.c_str(), kUsage);
  return 2;
}

// Splits at the first x and needs both parts used up: "540x960" gives 540 and 960, while
// "540x960x2" fails because the second number stops at the next x. The limits are inclusive. On
// false w and h may already be changed, which does no harm here because the program then ends.
bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() &&
         b.ptr == s.data() + s.size() && w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
}

// Answers each line before reading the next, until quit or the end of the input. An empty line
// gets an error answer too, so answers and lines stay in step.
int RunCommands(std::istream& in, plat::Engine& engine, shell::ShellScene& game) {
  app::Automation automation(engine, game);
  std::string line;
  bool quit = false;
  while (!quit && std::getline(in, line)) {
    // getline leaves the carriage return of a line that ends in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string answer = automation.Execute(line, quit);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered, so without the flush a program that waits for the answer
    // before sending its next command would hang.
    std::fflush(stdout);
  }
  // Reaching the end without quit is a normal finish. Only a real read error gives 1; commands
  // that were answered with an error do not change the status.
  if (in.bad()) {
    std::fprintf(stderr, "fifty: reading the commands failed\n");
    return 1;
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
// The page keeps running after main returns: the game lives on here.
struct BrowserGame {
  // The engine is declared before the game built on it, so the game is destroyed first.
  std::optional<plat::Engine> engine;
  std::optional<shell::ShellScene> game;
};
// Null until StartInBrowser runs; the exported functions below check for that, as the page may
// call them earlier.
std::unique_ptr<BrowserGame> g_browser;

void StartInBrowser() {
  plat::EngineConfig cfg;
  cfg.dataDir = "/save";  // IndexedDB-backed, see plat::WhenStorageReady
  cfg.renderer = "auto";  // WebGL
  cfg.appId = FIFTY_APP_ID;
  // The browser clock gives milliseconds with a fraction, and the factor keeps part of it: 1234.5
  // becomes 1234500.
  cfg.seed = static_cast<uint64_t>(emscripten_get_now() * 1000);
  // The window takes the canvas's size as the page laid it out; SDL follows it from then on.
  double w = 0, h = 0;
  // If the canvas cannot be measured or has no area, the configured default size stays.
  if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 &&
      h > 0) {
    cfg.windowWidth = static_cast<int>(w);
    cfg.windowHeight = static_cast<int>(h);
  }
  g_browser = std::make_unique<BrowserGame>();
  plat::Engine& engine = g_browser->engine.emplace(cfg);
  // The game stays empty when the engine fails, which fifty_state reports as "not started".
  if (!engine.ok()) return;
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
  // In the browser main returns at once and the game starts from this callback, when the stored
  // data can be read. The command line is not used.
  plat::WhenStorageReady("/save", StartInBrowser);
  return 0;
#endif
  plat::EngineConfig cfg;
  app::GameOptions options;
  // seeded and sized remember what was given, because the defaults for the seed and the window are
  // chosen after the loop.
  bool control = false, seeded = false, sized = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. Null means the arguments have run out.
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)flag;
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::printf("%s\n%s", kUsage, app::Automation::CommandHelp());
      return 0;
    } else if (a == "--headless") {
      cfg.headless = true;
    } else if (a == "--control") {
      control = true;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v || !*v) return Fail("--data-dir needs a folder");
      cfg.dataDir = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      // A missing value becomes "", so it fails the same test as an empty one and gets the same
      // message.
      std::string s = v ? v : "";
      auto r = std::from_chars(s.data(), s.data() + s.size(), cfg.seed);
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return Fail("--seed needs a whole number");
      seeded = true;
    } else if (a == "--window") {
      const char* v = value("--window");
      if (!v || !ParseSize(v, cfg.windowWidth, cfg.windowHeight))
        return Fail("--window needs a size such as 540x960");
      sized = true;
    } else if (a == "--renderer") {
      const char* v = value("--renderer");
      std::string r = v ? v : "";
      if (r != "software" && r != "opengl") return Fail("--renderer is software or opengl");
      cfg.renderer = r;
    } else if (a == "--frame-report") {
      const char* v = value("--frame-report");
      std::string s = v ? v : "";
      auto r = std::from_chars(s.data(), s.data() + s.size(), cfg.reportFrames);
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || cfg.reportFrames < 1)
        return Fail("--frame-report needs a number of frames");
    } else if (a == "--ads-fill") {
      const char* v = value("--ads-fill");
      if (!v || !plat::ads::TestFill::Parse(v, options.testAds.fill))
        return Fail("--ads-fill is always, never or every:N (N from 1 to 1000)");
    } else if (a == "--ads-latency") {
      const char* v = value("--ads-latency");
      std::string s = v ? v : "";
      double latency = -1;
      auto r = std::from_chars(s.data(), s.data() + s.size(), latency);
      // Written as !(latency >= 0) because from_chars also reads "nan", for which latency < 0
      // would be false.
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !(latency >= 0) ||
          latency > 60)
        return Fail("--ads-latency needs seconds from 0 to 60");
      options.testAds.latency = latency;
    } else if (a == "--script") {
      const char* v = value("--script");
      if (!v) return Fail("--script needs a file");
      script = v;
    } else {
      return Fail("unknown option '" + a + "'");
    }
  }
  bool automated = control || !script.empty();
  // Only without --seed, so that a given seed makes the random source repeatable.
  if (!seeded)
    cfg.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  if (automated && !cfg.headless) cfg.silent = true;
  // Without a size given, a headless run draws at the canvas's own size.
  if (cfg.headless && !sized) {
    // The same 720x1280 that command coordinates are given in; a size from --window takes
    // precedence.
    cfg.windowWidth = 720;
    cfg.windowHeight = 1280;
  }
  cfg.logUrls = automated;
  cfg.appId = FIFTY_APP_ID;

  // The script is opened before the engine starts, so a bad path ends the program before any
  // window appears.
  std::ifstream scriptFile;
  if (!script.empty()) {
    std::error_code ec;
    // Some systems let a folder be opened as a file and fail only on reading, hence the separate
    // test. With ec nothing is thrown: a missing path gives false here and is reported by the open
    // below.
    if (std::filesystem::is_directory(script, ec))
      return Fail("--script " + script + " is a folder, not a file of commands");
    scriptFile.open(script);
    if (!scriptFile) return Fail("cannot read script " + script);
  }

  // Declared before game, so it is destroyed after the scene that uses it.
  plat::Engine engine(cfg);
  if (!engine.ok()) return 1;
  shell::ShellScene game = app::BuildGame(engine, options);
  // With both --script and --control given, the script is run and standard input is not read.
  if (!script.empty()) return RunCommands(scriptFile, engine, game);
  if (control) return RunCommands(std::cin, engine, game);
  plat::RunDesktop(engine);
  return 0;
}
