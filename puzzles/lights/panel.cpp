#include "puzzles/lights/panel.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/lights/circle_object.h"
#include "puzzles/lights/light_up_scr.h"
#include "shell/style.h"

namespace lights {
namespace {
using plat::Node;
using plat::Vec2;

constexpr float kCell = 120, kGap = 10;
constexpr float kBoardY = 40;
constexpr float kBoardSide = 5 * kCell + 4 * kGap;  // a grid of 5 at its own size

Node* Picture(Node* parent, const char* name, const plat::Sprite* s, Vec2 size) {
  Node* n = plat::AddImage(parent, name, s, {}, size);
  n->image->raycastTarget = false;
  return n;
}

void SetLook(LightUpScr* c, plat::Resources& res) {
  CellLook& look = c->look;
  look.lampOff = res.GetSprite("Lights/lamp_off");
  look.lampOn = res.GetSprite("Lights/lamp_on");
  look.count = res.GetSprite("Lights/count");
  look.countMet = res.GetSprite("Lights/count_met");
  look.countFont = 62;
  look.countFontMet = 30;
  look.countCornerMet = {32, -34};
  look.countInk = shell::kInk;
  look.countInkMet = plat::kWhite;
}

// The help line, the tray and the grid the cells are laid out in.
void BuildBoard(Node* panel, LightUpScr* c, plat::Resources& res) {
  Node* hint =
      plat::AddLabel(panel, "hint", "Light as many lamps in each row and column as its number says",
                     32, {0, 440}, {640, 96});
  hint->text->outline = shell::kTextShadow;
  Picture(panel, "tray", res.GetSprite("Lights/tray"), {kBoardSide + 40, kBoardSide + 40})
      ->rect.anchoredPosition = {0, kBoardY};
  Node* grids = plat::AddPanel(panel, "grids", {kBoardSide, kBoardSide}, {0, kBoardY});
  grids->grid = plat::GridLayout{};
  grids->grid->cellSize = {kCell, kCell};
  grids->grid->spacing = {kGap, kGap};
  grids->grid->startCorner = plat::Corner::kUpperLeft;
  c->grids = grids;
  c->boardWidth = kBoardSide;
}

// One cell: a button over the background, the lamp, the count and its check mark. The set-up
// decides which of them a cell shows.
void SetTemplate(LightUpScr* c, plat::Resources& res) {
  const plat::Sprite* bulb = res.GetSprite("Lights/bulb");
  const plat::Sprite* tick = res.GetSprite("Lights/check");
  const plat::Sprite* ringSprite = res.GetSprite("Lights/hint_ring");
  c->lig = [c, bulb, tick, ringSprite](Node* parent) {
    Node* cell = parent->AddChild("lig");
    cell->rect.size = {kCell, kCell};
    cell->button = plat::Button{};
    auto* co = cell->AddComponent<CircleObject>();
    co->host = c->host;
    co->look = &c->look;
    co->bg = Picture(cell, "bg", c->look.lampOff, {kCell, kCell});
    co->main = Picture(cell, "main", bulb, {kCell, kCell});
    co->t = plat::AddLabel(cell, "t", "", c->look.countFont, {}, {kCell, kCell}, c->look.countInk);
    Node* done = Picture(cell, "done", tick, {76, 76});
    done->rect.anchoredPosition = {-10, 8};
    done->SetActive(false);
    co->done = done;
    Node* ring = Picture(cell, "hintRing", ringSprite, {kCell, kCell});
    ring->SetActive(false);
    co->ring = ring;
    cell->button->onClick = [co] { co->ClickBt(); };
    return cell;
  };
}
}  // namespace

LightUpScr* BuildLightsPanel(Node* panel, shell::PuzzleHost& host) {
  plat::Resources& res = *panel->scene().services().resources;
  auto* c = panel->AddComponent<LightUpScr>(host);
  SetLook(c, res);
  BuildBoard(panel, c, res);
  SetTemplate(c, res);
  Node* check = plat::AddButton(
      panel, "checkBt", res.GetSprite("UI/btn_green"), {0, -420}, {330, 116},
      [c] { c->CheckResult(); }, "Check", 52);
  Node* glow = Picture(check, "glow", res.GetSprite("Lights/check_glow"), {370, 156});
  glow->SetActive(false);
  c->checkGlow = glow;
  return c;
}

void SetUpLevel(LightUpScr& c, const shell::LevelRecord& record) {
  const int len = record.Int(1);
  std::optional<Pattern> given;
  if (record.size() > 2) {
    try {
      given = ReadPattern(record.Text(2), len);
    } catch (const std::invalid_argument& e) {
      throw shell::RecordError(2, std::string("field 2: ") + e.what());
    }
  }
  c.SetUp(len, given);
}

shell::KindHooks BuildLightsKind(Node* panel, shell::PuzzleHost& host) {
  LightUpScr* c = BuildLightsPanel(panel, host);
  shell::KindHooks hooks = shell::BoardHooks(c);
  hooks.setUp = [c](const shell::LevelRecord& record) { SetUpLevel(*c, record); };
  return hooks;
}

}  // namespace lights
