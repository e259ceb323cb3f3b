// The tile puzzle's scene components: the picture sets (TypesOfItems), one tile (Itemscr), the
// board builder (CreateLevelBoard) and the puzzle controller (MahjongsControl) that holds the
// selection and decides pairs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"

namespace plat {
struct Sprite;
}
namespace shell {
class PuzzleHost;
}

namespace tiles {

// Looks shared by the components and the panel.
inline constexpr plat::Color kFreeColour{1, 1, 1, 1};
// Blocked tiles are dimmed, not darkened: a board is mostly blocked tiles.
inline constexpr plat::Color kBlockedColour{0.58f, 0.58f, 0.62f, 1};
inline constexpr plat::Color kMarkColour{0, 1, 1, 1};
inline constexpr float kOpeningScale = 0.01f;  // tiles grow from here
inline constexpr float kPicturePixels = 48;    // the pictures' longer side, as drawn

class LevelsM;
class MahjongsControl;
class CreateLevelBoard;

// The three picture sets, each with a display scale per picture.
class TypesOfItems : public plat::Component {
 public:
  static int typesCount;
  std::vector<const plat::Sprite*> Fishs, Cakes, Animals;
  std::vector<std::vector<const plat::Sprite*>> spritesItem;
  std::vector<float> fishMainSprite, cakesMainSprite, animalsMainSprite;
  std::vector<std::vector<float>> tweakSprite;

  // Fills the scale lists and gathers the sets; the sprites are set beforehand.
  void Awake();
  const std::vector<std::vector<const plat::Sprite*>>& GetListSprites() const {
    return spritesItem;
  }
  const std::vector<std::vector<float>>& GetListTweak() const { return tweakSprite; }
  static void ResetStatics() { typesCount = 3; }
};

enum class Pos { Center, None };

class Itemscr : public plat::Component {
 public:
  MahjongsControl* mahjongsControl = nullptr;
  plat::Button* btt = nullptr;  // on this tile's own node
  Pos pos = Pos::None;
  int type = 0;
  // The tiles that can block this one: side neighbours and the tiles above that cover it.
  struct Around {
    plat::NodeRef node;
    Itemscr* tile = nullptr;  // valid while node is
  };
  std::vector<Around> objectsAround;
  plat::NodeRef ig, igb;  // picture, and the background (the tile's first child)
  int PosIndex = 0;
  bool isRMove = false;

  void AddAroundObjects(plat::Node* go);
  // The free rule: drops matched tiles from objectsAround, then shows the tile free (returns
  // its node) or blocked (returns null).
  plat::Node* SetOnOff();
  void ClickItem();
  void SetIRMove() { isRMove = true; }
  bool GetIRMove() const { return isRMove; }
  Pos GetPos() const { return pos; }
  void SetPos(Pos p) { pos = p; }
  int GetPosIndex() const { return PosIndex; }
  void SetIndex(int i) { PosIndex = i; }
  void GetTypeItem() {}
  void SetTypeItem() {}
  // The name of the picture shown: tiles with the same name make a pair.
  const std::string& PictureName() const;
  int Layer() const;  // 0 to 2, from the tile's container
};

class CreateLevelBoard : public plat::Component {
 public:
  ~CreateLevelBoard() override;
  MahjongsControl* mahjongsControl = nullptr;
  std::array<plat::NodeRef, 3> boardsTranform;
  LevelsM* _levels = nullptr;
  TypesOfItems* typeOfItems = nullptr;
  plat::Template _item;
  std::array<const plat::Sprite*, 3> faces{};  // the tile face of each layer
  std::vector<plat::NodeRef> allItem;
  int Couple = 0;
  std::vector<plat::NodeRef> itemsOn;
  int indexI = 0;
  int countG = 0;

  // Creation steps: the catalogue and picture sets come from the controller.
  void Awake();
  void CreateBoardItem(int level);
  void ClearLevel();
  void SetImages(int _index);
  std::array<plat::Node*, 2> SetSprite2Items(const std::vector<plat::NodeRef>& _items,
                                             const std::vector<const plat::Sprite*>& _sprites,
                                             const std::vector<float>& _index);
  void CheckCP();
  // After the last pair: the lists empty at once, the nodes once the pair has spun away.
  void ClearLevelAfterLastPair();
  // Two of the free tiles (itemsOn) show the same picture.
  bool FreePairShown() const;
  const std::vector<plat::NodeRef>& GetAllItem() const { return allItem; }
  const std::vector<plat::NodeRef>& GetItemsOn() const { return itemsOn; }
  void TweakImage() {}

  // Steps 2 to 9 of a build at once, once the containers are empty (the build routine, the
  // benchmark and tests use it).
  void Build(int level);
  // Deals after the first of a build: every re-deal, and every tile set down by the rescue.
  int redeals = 0;
  int rescues = 0;
  // The zoom of the picture holder for the current set, so that the set's largest picture
  // fills pictureBox canvas units.
  float PictureZoom() const;
  float pictureBox = kPicturePixels;
  int rows() const { return rows_; }
  // Where cell k of a layer sits in its container.
  plat::Vec2 CellPosition(int k) const;

 private:
  plat::Routine _CreateBoardItem();
  plat::Routine EffectStartPlay(std::vector<plat::NodeRef> gos);
  // Fills the neighbour lists of the tile in cell k of layer i from the cells made so far.
  void Link(plat::Node* tile, int i, int k);
  void PlaceContainers();
  // Fewer than two free tiles while tiles remain: sets a free tile down where it blocks nothing.
  bool Rescue();
  void Relink();
  void CheckPairs();
  // The pictures of a deal after the first pop in, so the player sees they changed.
  void ShowDeal();
  // Deals until a free pair shows; the deal itself puts its first pair on free tiles.
  void DealUntilPair();

  plat::RoutineHandle buildRoutine_, openingRoutine_;
  int pendingLevel_ = 0;
  int rows_ = 4;
  std::vector<std::string> codes_;
};

class MahjongsControl : public plat::Component {
 public:
  plat::NodeRef item, itemContainer;
  TypesOfItems* typesOfItems = nullptr;
  LevelsM* levels = nullptr;
  std::vector<plat::NodeRef> ChosenItem;
  CreateLevelBoard* clb = nullptr;
  static int levelNumber;
  bool isWin = false;
  bool isFirstAni = false;
  shell::PuzzleHost* host = nullptr;

  void Awake() { ClearIndex(); }
  void ClearIndex();
  void Check2Objects();
  void ColorMark(plat::Node* go);
  void SetBoolWin(bool b) { isWin = b; }
  // Every tile left through the free rule, the free ones into the builder's itemsOn.
  void Evaluate();
  // Releases the highlight of a tile.
  void Unmark(plat::Node* go);
  static void ResetStatics() { levelNumber = 118; }
};

}  // namespace tiles
