// The board builder: lays a layout out in its three layers, deals the pictures so a free pair
// always shows, and plays the opening.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/rules.h"

namespace plat {
struct Sprite;
}

namespace tiles {

class LevelsM;
class MahjongsControl;
class TypesOfItems;
class CreateLevelBoard;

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

  // The next build deals these pictures of set `set`, one per tile in the order the tiles are
  // made, rather than at random: a generated board's deal, cleared by its own order. Once.
  void DealNext(int set, std::vector<int> pictures);

  // A whole build at once, once the containers are empty: picture set, containers, tiles and
  // their links, the first deal and the opening (the build routine, the benchmark and tests
  // use it).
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
  // The tiles left, cell by cell.
  Standing StandingNow() const;
  // The tile of a layer's cell, or null for an empty cell.
  plat::Node* TileIn(int layer, int cell) const;
  // Builds the last level built again with the same pictures in the same places, the opening
  // included.
  void Restart();
  // Fills the neighbour lists of every tile again from where the tiles stand now.
  void Relink();
  // Deals and rescues since the build: one more means the board was dealt again.
  int deals() const { return redeals + rescues; }

 private:
  plat::Routine _CreateBoardItem();
  plat::Routine EffectStartPlay(std::vector<plat::NodeRef> gos);
  // Fills the neighbour lists of the tile in cell k of layer i from the cells made so far.
  void Link(plat::Node* tile, int i, int k);
  void PlaceContainers();
  // Fewer than two free tiles while tiles remain: sets a free tile down where it blocks nothing.
  bool Rescue();
  void CheckPairs();
  // The pictures of a deal after the first pop in, so the player sees they changed.
  void ShowDeal();
  // Deals until a free pair shows; the deal itself puts its first pair on free tiles.
  void DealUntilPair();

  // A picture on a tile at its scale.
  void ShowPicture(plat::Node* tile, const plat::Sprite* picture, float scale);
  // The deal asked for by DealNext on every tile; false when there is none or it does not fit.
  bool DealGiven();

  plat::RoutineHandle buildRoutine_, openingRoutine_;
  int nextSet_ = -1;
  std::vector<int> nextDeal_;
  int pendingLevel_ = 0;
  int builtLevel_ = 0;
  // The random source as the last build found it, so a restart deals the same pictures.
  std::optional<plat::Random> dealtFrom_;
  bool replayDeal_ = false;
  int rows_ = 4;
  std::vector<std::string> codes_;
};

}  // namespace tiles
