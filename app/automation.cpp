#include "app/automation.h"

#include <SDL.h>
#include <cctype>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/game.h"
#include "platform/popup.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"
#include "shell/more_puzzles.h"
#include "shell/sound_control.h"
#include "shell/uis.h"

namespace app {
namespace {
using json = nlohmann::ordered_json;

// Answers are always valid JSON: bytes that are not UTF-8 (from the command line, a file name
// or a stored key) come out as U+FFFD instead of making the writer throw.
std::string Dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Error(const std::string& what) {
  return Dump(json{{"ok", false}, {"error", what}});
}
std::string Ok() {
  return R"({"ok":true})";
}

bool ToFloat(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
bool ToLong(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

int ToByte(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

json NodeJson(plat::Node* n) {
  // Screen bounds: a local rect's four corners through the world matrix, y flipped.
  plat::Affine m = n->WorldMatrix();
  auto onScreen = [&m](plat::Rect r) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (plat::Vec2 c : {plat::Vec2{r.x, r.y}, plat::Vec2{r.x + r.w, r.y},
                         plat::Vec2{r.x, r.y + r.h}, plat::Vec2{r.x + r.w, r.y + r.h}}) {
      plat::Vec2 s = plat::WorldToScreen(m.Apply(c));
      minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
      minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
    auto round1 = [](float v) { return std::round(v * 10) / 10; };
    return json{round1(minX), round1(minY), round1(maxX - minX), round1(maxY - minY)};
  };
  json j{{"path", n->Path()}, {"name", n->name}, {"rect", onScreen(n->LocalRect())}};
  // Where a touch reaches it: the rect, or wider (Node::minHitSize).
  j["hit"] = onScreen(plat::LocalHitRect(*n));
  j["text"] = n->text ? json(n->text->text) : json(nullptr);
  j["sprite"] = n->image && n->image->sprite ? json(n->image->sprite->path) : json(nullptr);
  j["image"] = n->image && n->image->enabled && n->image->color.a > 0;
  // A button inside a pop-up on its way out takes no taps any more: it says so.
  bool reachable = true;
  for (const plat::Node* p = n; p; p = p->parent()) reachable = reachable && p->catchesPointer;
  j["touch"] = n->pointer.any();  // takes presses of its own, not as a button
  j["button"] =
      n->button ? json{{"interactable", n->button->interactable && n->button->enabled && reachable}}
                : json(nullptr);
  if (n->image) {
    const plat::Color& c = n->image->color;
    j["color"] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  } else {
    j["color"] = nullptr;
  }
  j["tag"] = n->tag.empty() ? json(nullptr) : json(n->tag);
  return j;
}

void CollectNodes(plat::Node* n, json& out) {
  if (!n->activeSelf()) return;
  out.push_back(NodeJson(n));
  for (auto& c : n->children()) CollectNodes(c.get(), out);
}
}  // namespace

const char* Automation::CommandHelp() {
  return "Commands (one per line; screen coordinates in reference canvas pixels, 720x1280,\n"
         "origin top-left, y down):\n"
         "  tap X Y                 pointer down and up, then one frame\n"
         "  down X Y | move X Y | up X Y   one pointer event, then one frame\n"
         "  drag X1 Y1 X2 Y2 [N]    down, N moves (default 10), up; a frame after each\n"
         "  wait S                  advance S seconds of game time\n"
         "  frames N                advance N frames\n"
         "  key NAME                a key press (escape, m, ...)\n"
         "  shot FILE               write a PNG of the canvas\n"
         "  level N                 open level N (1 to 50) from any screen\n"
         "  state                   describe the game now\n"
         "  quit                    end the program\n";
}

void Automation::Frames(long n) {
  for (long i = 0; i < n; ++i) engine_.RunOneFrame(plat::kFixedStep);
}

std::string Automation::State() {
  shell::GameControl* gc = game_.gameControl;
  shell::UIs* uis = game_.uis;
  std::string screen = "home";
  if (uis->gameScene && uis->gameScene->activeSelf())
    screen = "game";
  else if (uis->levelScene && uis->levelScene->activeSelf())
    screen = "levels";
  else if (uis->more && uis->more->screen && uis->more->screen->activeSelf())
    screen = "more";
  engine_.scene().Layout();
  json settings = json::object();
  for (auto& [k, v] : engine_.settings().all()) settings[k] = v;
  json nodes = json::array();
  CollectNodes(engine_.scene().root(), nodes);
  json j{{"ok", true},
         {"screen", screen},
         {"result", plat::PopupOpen(uis->resultP)},
         {"title", gc->title && gc->title->text ? gc->title->text->text : ""},
         {"lv", gc->lv},
         {"type", shell::GameControl::typeG},
         {"puzzle", gc->origin() ? gc->origin()->name : "level"},
         {"frame", engine_.frames()},
         {"drawn", engine_.drawn()},
         {"settings", settings},
         {"nodes", nodes}};
  // The local ad network's last requests, oldest first, so tests can see their extras.
  json requests = json::array();
#if FIFTY_ADS
  if (plat::ads::LocalAdNetwork* net = TestAds(game_)) {
    for (const plat::ads::RequestRecord& r : net->requests()) {
      json extras = json::object();
      for (const auto& [k, v] : r.extras) extras[k] = v;
      requests.push_back({{"kind", r.kind}, {"extras", extras}, {"filled", r.filled}});
    }
  }
#endif
  j["ads"] = requests;
  return Dump(j);
}

namespace {
bool Point(const std::vector<std::string>& w, size_t i, float& x, float& y) {
  return ToFloat(w[i], x) && ToFloat(w[i + 1], y);
}
}  // namespace

const Automation::Entry Automation::kCommands[] = {
    {"tap", &Automation::Pointer},        {"down", &Automation::Pointer},
    {"move", &Automation::Pointer},       {"up", &Automation::Pointer},
    {"drag", &Automation::Drag},          {"wait", &Automation::Wait},
    {"frames", &Automation::FrameCount},  {"key", &Automation::Key},
    {"shot", &Automation::Shot},          {"level", &Automation::Level},
    {"state", &Automation::StateCommand}, {"quit", &Automation::Quit},
};

std::string Automation::Execute(const std::string& line, bool& quit) {
  Command c{line, {}, quit};
  std::istringstream in(line);
  for (std::string t; in >> t;) c.w.push_back(t);
  if (c.w.empty()) return Error("empty command");
  for (const Entry& e : kCommands)
    if (c.w[0] == e.name) return (this->*e.run)(c);
  return Error("unknown command '" + c.w[0] + "'; see --help");
}

void Automation::QueuePointer(plat::PointerPhase phase, float x, float y) {
  plat::InputEvent e;
  e.phase = phase;
  e.screen = {x, y};
  engine_.scene().Queue(e);
}

std::string Automation::Pointer(const Command& c) {
  const std::string& cmd = c.w[0];
  float x, y;
  if (c.w.size() != 3 || !Point(c.w, 1, x, y))
    return Error(cmd + " needs two numbers: " + cmd + " X Y");
  if (cmd == "tap") {
    QueuePointer(plat::PointerPhase::kDown, x, y);
    QueuePointer(plat::PointerPhase::kUp, x, y);
  } else {
    QueuePointer(cmd == "down"   ? plat::PointerPhase::kDown
                 : cmd == "move" ? plat::PointerPhase::kMove
                                 : plat::PointerPhase::kUp,
                 x, y);
  }
  Frames(1);
  return Ok();
}

std::string Automation::Drag(const Command& c) {
  const auto& w = c.w;
  float x1, y1, x2, y2;
  long n = 10;
  if ((w.size() != 5 && w.size() != 6) || !Point(w, 1, x1, y1) || !Point(w, 3, x2, y2) ||
      (w.size() == 6 && (!ToLong(w[5], n) || n < 1 || n > 10000)))
    return Error("drag needs X1 Y1 X2 Y2 and an optional move count from 1 to 10000");
  QueuePointer(plat::PointerPhase::kDown, x1, y1);
  Frames(1);
  for (long i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    QueuePointer(plat::PointerPhase::kMove, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    Frames(1);
  }
  QueuePointer(plat::PointerPhase::kUp, x2, y2);
  Frames(1);
  return Ok();
}

std::string Automation::Wait(const Command& c) {
  float s;
  if (c.w.size() != 2 || !ToFloat(c.w[1], s) || s < 0 || s > 36000)
    return Error("wait needs seconds from 0 to 36000");
  Frames(std::lround(s * 60));
  return Ok();
}

std::string Automation::FrameCount(const Command& c) {
  long n;
  if (c.w.size() != 2 || !ToLong(c.w[1], n) || n < 0 || n > 2160000)
    return Error("frames needs a whole number from 0 to 2160000");
  Frames(n);
  return Ok();
}

std::string Automation::Key(const Command& c) {
  if (c.w.size() != 2) return Error("key needs a key name");
  // The names a keyboard gives, lower case, as the window passes them on; "ctrl+z" with Ctrl.
  std::string given = c.w[1];
  std::string ctrl;
  if (given.size() > 5 && given.compare(0, 5, "ctrl+") == 0) {
    ctrl = "ctrl+";
    given = given.substr(5);
  }
  SDL_Keycode code = SDL_GetKeyFromName(given.c_str());
  if (code == SDLK_UNKNOWN)
    return Error("unknown key '" + c.w[1] +
                 "'; keys are named as on the keyboard: escape, m, backspace, return, space, "
                 "left, right, up, down, a to z, 0 to 9, ...");
  std::string name = SDL_GetKeyName(code);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  plat::InputEvent e;
  e.kind = plat::InputEvent::kKey;
  e.key = ctrl + name;
  engine_.scene().Queue(e);
  Frames(1);
  return Ok();
}

std::string Automation::Shot(const Command& c) {
  if (c.w.size() < 2) return Error("shot needs a file name");
  // The file name is the rest of the line after the command word, so it may hold spaces.
  std::string file = ShotFileName(c.line);
  if (!engine_.Screenshot(file)) return Error("cannot write " + file);
  return Ok();
}

std::string Automation::Level(const Command& c) {
  int count = game_.levelsInfo ? game_.levelsInfo->count() : 0;
  long n;
  if (c.w.size() != 2 || !ToLong(c.w[1], n) || n < 1 || n > count)
    return Error("level needs a level number from 1 to " + std::to_string(count));
  shell::UIs* uis = game_.uis;
  // As if the player had walked there: off the home screen, past any panel, then the button.
  plat::SetShown(uis->homeScene, false);
  plat::SetShown(uis->backBt, true);
  plat::SetShown(uis->resultP, false);
  game_.gameControl->CreateLevelBoard();
  game_.gameControl->ClickSound();
  game_.gameControl->ShowGame(static_cast<int>(n) - 1);
  // Answered once the game screen has faded in and takes taps.
  Frames(1 + static_cast<long>(shell::kScreenFadeSeconds * 60 + 0.5));
  return Ok();
}

std::string Automation::StateCommand(const Command& c) {
  if (c.w.size() != 1) return Error("state takes no arguments");
  return State();
}

std::string Automation::Quit(const Command& c) {
  if (c.w.size() != 1) return Error("quit takes no arguments");
  c.quit = true;
  return Ok();
}

std::string ShotFileName(const std::string& line) {
  size_t at = 0;
  auto space = [&](size_t i) { return std::isspace(static_cast<unsigned char>(line[i])) != 0; };
  while (at < line.size() && space(at)) ++at;   // before the command word
  while (at < line.size() && !space(at)) ++at;  // the command word
  while (at < line.size() && space(at)) ++at;
  size_t end = line.size();
  while (end > at && space(end - 1)) --end;
  return line.substr(at, end - at);
}

}  // namespace app
