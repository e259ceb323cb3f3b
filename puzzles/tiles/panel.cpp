#include "puzzles/tiles/panel.h"

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/generator.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/levels_m.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/rules.h"
#include "puzzles/tiles/types_of_items.h"
#include "shell/style.h"

namespace tiles {
namespace {
using plat::Node;
using plat::Vec2;

constexpr Vec2 kPictureBox{54, 54};
// The face of a tile is drawn with its edge on the left and bottom; the picture sits on the
// face's middle.
constexpr Vec2 kPictureCentre{3, 3};
// Between the title bar and the board's top on the tallest layout, seven rows (canvas units).
constexpr float kCaptionY = 458;
constexpr const char* kInstruction =
    "Match free tiles in pairs. A tile is free with nothing on top and its left or right side "
    "open.";
}  // namespace

const char* const kSetFolders[3] = {"fish", "cakes", "animals"};

const std::vector<std::string>& PictureNames(int set) {
  static const std::vector<std::string> names[3] = {
      {"tropical", "blowfish", "shark", "dolphin", "whale", "octopus", "squid", "crab", "lobster",
       "shrimp", "shell", "fish"},
      {"birthday", "shortcake", "cupcake", "doughnut", "cookie", "pie", "custard", "lollipop",
       "chocolate", "mooncake", "dango"},
      {"fox", "panda", "frog", "tiger", "lion", "koala", "monkey", "pig", "cow", "rabbit", "bear"},
  };
  return names[set];
}

shell::KindHooks BuildTilesPanel(Node* panel, shell::PuzzleHost& host) {
  plat::Resources& res = *panel->scene().services().resources;
  auto* mc = panel->AddComponent<MahjongsControl>();
  mc->host = &host;

  Node* catalogue = plat::AddPanel(panel, "levels", {0, 0});
  mc->levels = catalogue->AddComponent<LevelsM>();
  Node* sets = plat::AddPanel(panel, "typesOfItems", {0, 0});
  auto* types = sets->AddComponent<TypesOfItems>();
  std::vector<const plat::Sprite*>* lists[3] = {&types->Fishs, &types->Cakes, &types->Animals};
  for (int s = 0; s < 3; ++s)
    for (const std::string& name : PictureNames(s))
      lists[s]->push_back(res.GetSprite(std::string("Tiles/") + kSetFolders[s] + "/" + name));
  types->Awake();
  mc->typesOfItems = types;

  Node* board = plat::AddPanel(panel, "board");
  auto* clb = board->AddComponent<CreateLevelBoard>();
  clb->pictureBox = kPictureBox.x;
  mc->clb = clb;
  clb->mahjongsControl = mc;
  for (int i = 0; i < 3; ++i) {
    clb->boardsTranform[static_cast<size_t>(i)] =
        plat::AddPanel(board, "layer" + std::to_string(i + 1));
    clb->faces[static_cast<size_t>(i)] = res.GetSprite("Tiles/face" + std::to_string(i + 1));
  }
  clb->_item = [](Node* parent) {
    Node* t = plat::AddPanel(parent, "tile", {kCellX, kCellY});
    t->rect.scale = {kOpeningScale, kOpeningScale};
    auto* scr = t->AddComponent<Itemscr>();
    t->button = plat::Button{};
    plat::NodeRef self = t;
    t->button->onClick = [self] {
      if (Node* n = self.get()) n->Get<Itemscr>()->ClickItem();
    };
    scr->btt = &*t->button;
    Node* face = plat::AddImage(t, "igb", nullptr, {}, {kCellX, kCellY});
    face->image->raycastTarget = false;
    Node* holder = plat::AddPanel(t, "picture", kPictureBox, kPictureCentre);
    Node* ig = plat::AddImage(holder, "ig", nullptr, {}, kPictureBox);
    ig->image->raycastTarget = false;
    scr->igb = face;
    scr->ig = ig;
    return t;
  };
  clb->Awake();
  mc->Awake();

  Node* caption = plat::AddLabel(panel, "caption", kInstruction, 30, {0, kCaptionY}, {660, 100});
  caption->text->outline = shell::kTextShadow;

  shell::KindHooks hooks = shell::BoardHooks(mc);
  hooks.setUp = [clb](const shell::LevelRecord& record) {
    int level = record.Int(1);
    clb->_levels->GetLevelIndex(level);  // a layout that does not exist stops here
    // A generated board brings its picture set and deal.
    if (record.size() > 3) {
      const int set = record.Int(2);
      if (set < 0 || set > 2) throw shell::RecordError(2, "no picture set " + std::to_string(set));
      try {
        clb->DealNext(set,
                      ReadDeal(record.Text(3), TilesOf(level).tiles.size(), PicturesInSet(set)));
      } catch (const std::invalid_argument& e) {
        throw shell::RecordError(3, e.what());
      }
    } else {
      clb->DealNext(-1, {});  // a level deals at random, whatever was asked before
    }
    clb->CreateBoardItem(level);
  };
  return hooks;
}

MahjongsControl* ControlOf(Node* panel) {
  return panel ? panel->Get<MahjongsControl>() : nullptr;
}

void ResetStatics() {
  LevelsM::ResetStatics();
  TypesOfItems::ResetStatics();
  MahjongsControl::ResetStatics();
}

}  // namespace tiles
