#include "app/options.h"

#include <charconv>
#include <string_view>

#if FIFTY_ADS
#include "platform/ads/local_network.h"
#endif
#include "platform/window.h"

#ifndef FIFTY_VERSION
#define FIFTY_VERSION "unknown"
#endif

namespace app {
namespace {

// What a flag does with its value; returns what was wrong, or nothing.
using Apply = std::string (*)(Options&, std::string_view value);

struct Flag {
  const char* name;
  const char* value;  // how the help names its value; null: the flag takes none
  const char* help;
  Apply apply;
};

template <class T>
bool WholeNumber(std::string_view s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseSize(std::string_view s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string_view::npos || !WholeNumber(s.substr(0, x), w) ||
      !WholeNumber(s.substr(x + 1), h))
    return false;
  return w >= plat::kMinWindowWidth && h >= plat::kMinWindowHeight && w <= plat::kMaxWindowSide &&
         h <= plat::kMaxWindowSide;
}

std::string WindowLimits() {
  auto side = std::to_string(plat::kMaxWindowSide);
  return "--window needs WIDTHxHEIGHT from " + std::to_string(plat::kMinWindowWidth) + "x" +
         std::to_string(plat::kMinWindowHeight) + " to " + side + "x" + side + ", such as " +
         std::to_string(plat::kDefaultWindowWidth) + "x" +
         std::to_string(plat::kDefaultWindowHeight);
}

const Flag kFlags[] = {
    {"--data-dir", "DIR", "folder of the settings store (default: the one below)",
     [](Options& o, std::string_view v) -> std::string {
       if (v.empty()) return "--data-dir needs a folder";
       o.engine.dataDir = v;
       return "";
     }},
    {"--seed", "N", "seed of the random source (default: from the clock)",
     [](Options& o, std::string_view v) -> std::string {
       if (!WholeNumber(v, o.engine.seed)) return "--seed needs a whole number";
       o.seeded = true;
       return "";
     }},
    {"--headless", nullptr, "no visible window (drawing still happens, screenshots work)",
     [](Options& o, std::string_view) -> std::string {
       o.engine.headless = true;
       return "";
     }},
    {"--window", "WxH",
     "window size in pixels (default: as last closed, or 540x960\n"
     "or less to fit the screen)",
     [](Options& o, std::string_view v) -> std::string {
       if (!ParseSize(v, o.engine.windowWidth, o.engine.windowHeight)) return WindowLimits();
       o.sized = true;
       return "";
     }},
    {"--renderer", "NAME", "software or opengl (default software)",
     [](Options& o, std::string_view v) -> std::string {
       if (v != "software" && v != "opengl") return "--renderer is software or opengl";
       o.engine.renderer = v;
       return "";
     }},
    {"--control", nullptr,
     "read commands from standard input, answer each with one\n"
     "JSON line",
     [](Options& o, std::string_view) -> std::string {
       o.control = true;
       return "";
     }},
    {"--script", "FILE", "the same commands from a file",
     [](Options& o, std::string_view v) -> std::string {
       if (v.empty()) return "--script needs a file";
       o.script = v;
       return "";
     }},
    {"--verbose", nullptr,
     "log what the game does (ad requests and the like), not\n"
     "only what goes wrong; always on with --control and --script",
     [](Options& o, std::string_view) -> std::string {
       o.verbose = true;
       return "";
     }},
#if FIFTY_ADS
    {"--ads-fill", "RULE",
     "which requests of the local test ad network fill: always,\n"
     "never, or every:N (the Nth, 2Nth ... request of each kind;\n"
     "default always)",
     [](Options& o, std::string_view v) -> std::string {
       if (!plat::ads::TestFill::Parse(std::string(v), o.game.testAds.fill))
         return "--ads-fill is always, never or every:N (N from 1 to 1000)";
       return "";
     }},
    {"--ads-latency", "S",
     "seconds from an ad request to its answer (default 0.5;\n"
     "game time, so virtual in --control and --script mode)",
     [](Options& o, std::string_view v) -> std::string {
       double latency = -1;
       auto r = std::from_chars(v.data(), v.data() + v.size(), latency);
       if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || !(latency >= 0) ||
           latency > 60)
         return "--ads-latency needs seconds from 0 to 60";
       o.game.testAds.latency = latency;
       return "";
     }},
#endif
    {"--frame-report", "N",
     "measuring: one line on stderr at the first drawn frame and,\n"
     "after N drawn frames, one with the busiest frame; then quit",
     [](Options& o, std::string_view v) -> std::string {
       if (!WholeNumber(v, o.engine.reportFrames) || o.engine.reportFrames < 1)
         return "--frame-report needs a number of frames";
       return "";
     }},
};

const Flag* FindFlag(std::string_view name) {
  for (const Flag& f : kFlags)
    if (name == f.name) return &f;
  return nullptr;
}

// An argument as it may be shown in the one error line.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 60)) out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  return out;
}
}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  ParsedArguments out;
  // The window is sized by the engine (to the screen, or as last closed) unless one is asked for.
  out.options.engine.windowWidth = 0;
  out.options.engine.windowHeight = 0;
  auto fail = [&out](std::string why) {
    out.action = ParsedArguments::kError;
    out.error = std::move(why);
    return out;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      out.action = ParsedArguments::kHelp;
      return out;
    }
    if (a == "--version") {
      out.action = ParsedArguments::kVersion;
      return out;
    }
    std::string_view name = a, value;
    bool inlineValue = false;
    if (size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    const Flag* flag = FindFlag(name);
    if (!flag) return fail("unknown option '" + Printable(a) + "'");
    if (!flag->value && inlineValue) return fail(std::string(flag->name) + " takes no value");
    // A missing value reaches the flag as "" and gets the flag's own error; the next flag
    // is not taken for one (a value that starts with "--" can be given after "=").
    if (flag->value && !inlineValue && i + 1 < args.size() && !args[i + 1].starts_with("--"))
      value = args[++i];
    std::string why = flag->apply(out.options, value);
    if (!why.empty()) return fail(why);
  }
  return out;
}

std::string HelpText(const std::string& dataFile) {
  std::string text = FIFTY_ADS ? "Usage: fifty [options]  (this build shows test ads)\n"
                               : "Usage: fifty [options]  (ad-free build)\n";
  for (const Flag& f : kFlags) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    left.resize(std::max<size_t>(left.size() + 1, 21), ' ');
    text += left;
    for (char c : std::string_view(f.help)) {
      text += c;
      if (c == '\n') text += std::string(21, ' ');
    }
    text += '\n';
  }
  text +=
      "  --version          the version\n"
      "  --help             this text\n"
      "A flag's value may also be given as --flag=value.\n"
      "\n"
      "Keys:\n"
      "  Esc                back (the phone's back button); closes a pop-up\n"
      "  M                  sound on or off\n"
      "  0-9, A-Z           type on the number and letter panels\n"
      "  Backspace, Enter   the panels' Clear and OK\n"
      "  Ctrl+R, Ctrl+Z     start the level over, undo the last move\n"
      "  Ctrl+Q             quit\n"
      "\n" +
      (dataFile.empty() ? std::string("Progress is kept only while the game runs: neither HOME nor "
                                      "XDG_DATA_HOME is set\n"
                                      "(with --data-dir DIR, it is saved in DIR).\n")
                        : "Progress is saved as you play, in\n  " + dataFile +
                              "\n(with --data-dir DIR, in DIR instead).\n") +
      "In --control and --script mode the clock is virtual: time moves only by wait\n"
      "and frames.\n";
  return text;
}

std::string VersionText() {
  return std::string("Fifty ") + FIFTY_VERSION;
}

}  // namespace app
