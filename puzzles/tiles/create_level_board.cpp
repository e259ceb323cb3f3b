#include "puzzles/tiles/create_level_board.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/levels_m.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/rules.h"
#include "puzzles/tiles/types_of_items.h"
#include "shell/puzzle_kind.h"

namespace tiles {
namespace {
using plat::Node;
using plat::NodeRef;

constexpr double kStepSeconds = 0.1;   // between two tiles of the opening
constexpr double kDealSeconds = 0.3;   // the pictures of a new deal pop in
constexpr double kSlideSeconds = 0.4;  // a stranded tile sliding down to its new cell
constexpr int kDealTries = 8;          // a deal always shows a pair; this only bounds a fault
}  // namespace

CreateLevelBoard::~CreateLevelBoard() = default;

void CreateLevelBoard::Awake() {
  if (!mahjongsControl) return;
  _levels = mahjongsControl->levels;
  typeOfItems = mahjongsControl->typesOfItems;
  allItem.clear();
  itemsOn.clear();
}

void CreateLevelBoard::CreateBoardItem(int level) {
  mahjongsControl->ClearIndex();
  ClearLevel();
  ++countG;
  mahjongsControl->isFirstAni = false;
  // One build at a time: a build still waiting for the old tiles to go builds the newest
  // level asked for. An opening still running sees the count change and stops.
  pendingLevel_ = level;
  if (!buildRoutine_.alive())
    buildRoutine_ = node()->scene().StartRoutine(node(), _CreateBoardItem());
}

void CreateLevelBoard::ClearLevel() {
  allItem.clear();
  itemsOn.clear();
  for (const NodeRef& c : boardsTranform) {
    Node* container = c.get();
    if (!container) continue;
    for (auto& child : container->children()) node()->scene().DestroyAtEndOfFrame(child.get());
  }
}

plat::Routine CreateLevelBoard::_CreateBoardItem() {
  co_await plat::WaitUntil([this] {
    return std::all_of(boardsTranform.begin(), boardsTranform.end(),
                       [](const NodeRef& c) { return !c || c->childCount() == 0; });
  });
  try {
    Build(pendingLevel_);
  } catch (const std::exception& e) {
    plat::Log(std::string("tiles: no board: ") + e.what());
  }
}

plat::Vec2 CreateLevelBoard::CellPosition(int k) const {
  return {(static_cast<float>(k % kColumns) - 3.5f) * kCellX,
          ((static_cast<float>(rows_) - 1) / 2 - static_cast<float>(k / kColumns)) * kCellY};
}

void CreateLevelBoard::PlaceContainers() {
  // Upper layers keep off the last row and column of the one below, so the bottom layer spans
  // the whole stack: centring it centres the board. Between the title bar and the banner strip;
  // a small board is drawn a little larger.
  constexpr float kPlayCentreY = -15, kPlayWidth = 690, kPlayHeight = 980, kLargest = 1.15f;
  float width = kColumns * kCellX, height = static_cast<float>(rows_) * kCellY;
  float fit = std::min({kLargest, kPlayWidth / width, kPlayHeight / height});
  node()->SetAnchoredPosition({0, kPlayCentreY});
  node()->SetLocalScale({fit, fit});
  for (const NodeRef& c : boardsTranform)
    if (c) c->SetSize({width, height});
  if (Node* bottom = boardsTranform[0].get()) bottom->SetAnchoredPosition({0, 0});
}

void CreateLevelBoard::Link(Node* tile, int i, int k) {
  Node* container = boardsTranform[static_cast<size_t>(i)].get();
  auto* t = tile->Get<Itemscr>();
  if (k % kColumns != 0 && k - 1 < container->childCount()) {
    Node* left = container->child(k - 1);
    if (left->name != "none" && left->Get<Itemscr>()) {
      left->Get<Itemscr>()->AddAroundObjects(tile);
      t->AddAroundObjects(left);
    }
  }
  if (i < 1) return;
  Node* lower = boardsTranform[static_cast<size_t>(i - 1)].get();
  const std::string& code =
      static_cast<size_t>(i) < codes_.size() ? codes_[static_cast<size_t>(i)] : codes_.front();
  for (int j : CoveredCells(code, k, lower->childCount())) {
    Node* under = lower->child(j);
    if (under->name == "none") continue;
    if (auto* u = under->Get<Itemscr>()) u->AddAroundObjects(tile);
  }
}

void CreateLevelBoard::Build(int level) {
  mahjongsControl->isWin = false;
  const std::vector<std::string>& entries = _levels->GetLevelIndex(level);
  const std::vector<std::string>& codes = _levels->GetLayerIndex(level);
  plat::Random& random = *node()->scene().services().random;
  // A restart draws the first deal from the source as it was; the game's own draws go on after.
  std::optional<plat::Random> resume;
  if (replayDeal_ && dealtFrom_) {
    resume = random;
    random = *dealtFrom_;
  } else {
    dealtFrom_ = random;
  }
  replayDeal_ = false;
  builtLevel_ = level;
  indexI = random.Range(0, TypesOfItems::typesCount);
  if (nextSet_ >= 0) indexI = nextSet_;
  auto layers = SplitLayers(entries);
  codes_ = codes;
  if (codes_.empty()) codes_ = {"ct"};
  rows_ = std::max(1, static_cast<int>(layers[0].size()) / kColumns);
  PlaceContainers();
  redeals = rescues = 0;

  for (int i = 0; i < kMaxLayers; ++i) {
    const std::vector<std::string>& cells = layers[static_cast<size_t>(i)];
    Node* container = boardsTranform[static_cast<size_t>(i)].get();
    if (cells.empty() || !container) continue;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
      const std::string& e = cells[static_cast<size_t>(k)];
      if (e == "ct") {
        Node* tile = node()->scene().Instantiate(_item, container);
        tile->name = std::to_string(i + 1) + "_" + std::to_string(k);
        auto* t = tile->Get<Itemscr>();
        t->SetPos(Pos::Center);
        t->SetIndex(k);
        t->mahjongsControl = mahjongsControl;
        if (Node* face = t->igb.get(); face && face->image)
          face->image->sprite = faces[static_cast<size_t>(i)];
        tile->rect.anchoredPosition = CellPosition(k);
        Link(tile, i, k);
        allItem.push_back(tile);
      } else if (e == "nn") {
        Node* none = container->AddChild("none");
        none->rect.size = {kCellX, kCellY};
        none->rect.anchoredPosition = CellPosition(k);
      }
      if (i >= 1 && k == static_cast<int>(cells.size()) - 1 &&
          static_cast<size_t>(i) < codes_.size()) {
        Node* lower = boardsTranform[static_cast<size_t>(i - 1)].get();
        if (auto off = LayerOffset(codes_[static_cast<size_t>(i)]); off && lower)
          container->SetAnchoredPosition(lower->rect.anchoredPosition + *off);
      }
    }
  }
  mahjongsControl->Evaluate();
  if (itemsOn.size() < 2) Rescue();
  if (!DealGiven()) {
    SetImages(indexI);
    DealUntilPair();
  }
  redeals = 0;  // the first deal is not a re-deal
  if (resume) random = *resume;
  openingRoutine_ = node()->scene().StartRoutine(node(), EffectStartPlay(allItem));
}

float CreateLevelBoard::PictureZoom() const {
  if (!typeOfItems || static_cast<size_t>(indexI) >= typeOfItems->GetListTweak().size()) return 1;
  const std::vector<float>& s = typeOfItems->GetListTweak()[static_cast<size_t>(indexI)];
  float largest = s.empty() ? 1 : *std::max_element(s.begin(), s.end());
  return largest > 0 ? pictureBox / (kPicturePixels * largest) : 1;
}

std::array<Node*, 2> CreateLevelBoard::SetSprite2Items(
    const std::vector<NodeRef>& _items, const std::vector<const plat::Sprite*>& _sprites,
    const std::vector<float>& _index) {
  std::array<Node*, 2> out{};
  if (_items.size() < 2 || _sprites.empty()) return out;
  PairDraw d = DrawPair(static_cast<int>(_items.size()), static_cast<int>(_sprites.size()),
                        *node()->scene().services().random);
  const plat::Sprite* picture = _sprites[static_cast<size_t>(d.picture)];
  float s =
      static_cast<size_t>(d.picture) < _index.size() ? _index[static_cast<size_t>(d.picture)] : 1.f;
  out = {_items[static_cast<size_t>(d.first)].get(), _items[static_cast<size_t>(d.second)].get()};
  for (Node* tile : out) ShowPicture(tile, picture, s);
  return out;
}

void CreateLevelBoard::ShowPicture(Node* tile, const plat::Sprite* picture, float scale) {
  if (!tile || !picture) return;
  Node* ig = tile->Get<Itemscr>()->ig.get();
  if (!ig || !ig->image) return;
  ig->SetSprite(picture);
  ig->SetSize({static_cast<float>(picture->width()), static_cast<float>(picture->height())});
  ig->SetLocalScale({scale, scale});
  if (Node* holder = ig->parent(); holder && holder != tile) {
    float z = PictureZoom();
    holder->SetLocalScale({z, z});
  }
}

void CreateLevelBoard::DealNext(int set, std::vector<int> pictures) {
  nextSet_ = set;
  nextDeal_ = std::move(pictures);
}

bool CreateLevelBoard::DealGiven() {
  const std::vector<int> deal = std::move(nextDeal_);
  nextDeal_.clear();
  nextSet_ = -1;
  if (deal.empty()) return false;
  const auto& sets = typeOfItems->GetListSprites();
  if (deal.size() != allItem.size() || static_cast<size_t>(indexI) >= sets.size()) {
    plat::Log("tiles: a deal of " + std::to_string(deal.size()) + " pictures for " +
              std::to_string(allItem.size()) + " tiles; dealt at random");
    return false;
  }
  const auto& sprites = sets[static_cast<size_t>(indexI)];
  const auto& scales = typeOfItems->GetListTweak()[static_cast<size_t>(indexI)];
  for (size_t i = 0; i < deal.size(); ++i) {
    const size_t p = static_cast<size_t>(deal[i]);
    if (p >= sprites.size()) {
      plat::Log("tiles: picture " + std::to_string(p) + " is not in set " + std::to_string(indexI) +
                "; dealt at random");
      return false;
    }
    ShowPicture(allItem[i].get(), sprites[p], p < scales.size() ? scales[p] : 1.f);
  }
  return true;
}

void CreateLevelBoard::SetImages(int) {
  const auto& sets = typeOfItems->GetListSprites();
  if (static_cast<size_t>(indexI) >= sets.size() || sets[static_cast<size_t>(indexI)].empty()) {
    plat::Log("tiles: picture set " + std::to_string(indexI) + " is empty; nothing dealt");
    return;
  }
  const auto& sprites = sets[static_cast<size_t>(indexI)];
  const auto& scales = typeOfItems->GetListTweak()[static_cast<size_t>(indexI)];
  std::vector<NodeRef> pool = allItem;
  auto take = [&pool](const std::array<Node*, 2>& pair) {
    for (Node* t : pair)
      if (t) std::erase(pool, NodeRef(t));
  };
  int pairs = static_cast<int>(allItem.size()) / 2;
  if (itemsOn.size() >= 2) {
    take(SetSprite2Items(itemsOn, sprites, scales));
    --pairs;
  }
  for (int p = 0; p < pairs; ++p) take(SetSprite2Items(pool, sprites, scales));
}

bool CreateLevelBoard::FreePairShown() const {
  std::vector<std::string_view> names;
  names.reserve(itemsOn.size());
  for (const NodeRef& r : itemsOn)
    if (Node* n = r.get()) names.push_back(n->Get<Itemscr>()->PictureName());
  return HasPair(std::move(names));
}

void CreateLevelBoard::DealUntilPair() {
  for (int tries = 0; tries < kDealTries; ++tries) {
    if (FreePairShown() || allItem.size() < 2) return;
    ++redeals;
    SetImages(indexI);
  }
  plat::Log("tiles: no free pair after " + std::to_string(kDealTries) + " deals");
}

void CreateLevelBoard::ClearLevelAfterLastPair() {
  allItem.clear();
  itemsOn.clear();
  // The last pair still spins away before the board goes; a new build clears it sooner.
  int build = countG;
  node()->scene().tweens().DelayedCall(
      kTurnSeconds,
      [this, build] {
        if (countG == build) ClearLevel();
      },
      node());
}

void CreateLevelBoard::ShowDeal() {
  for (const NodeRef& r : allItem) {
    Node* ig = r ? r->Get<Itemscr>()->ig.get() : nullptr;
    Node* holder = ig ? ig->parent() : nullptr;
    if (!holder) continue;
    plat::Vec2 full = holder->rect.scale;
    holder->SetLocalScale(full * 0.3f);
    node()->scene().tweens().Scale(holder, full, kDealSeconds).SetEase(plat::Ease::kOutBack);
  }
}

void CreateLevelBoard::CheckCP() {
  int before = redeals;
  CheckPairs();
  if (redeals != before) ShowDeal();
}

void CreateLevelBoard::CheckPairs() {
  if (allItem.size() >= 2 && itemsOn.size() < 2) {
    // No pictures can make a pair of fewer than two free tiles: the board itself changes.
    if (Rescue()) {
      ++redeals;
      SetImages(indexI);
    }
    DealUntilPair();
    return;
  }
  if (!FreePairShown()) {
    plat::Log("no cp");
    DealUntilPair();
  }
}

void CreateLevelBoard::Relink() {
  for (const NodeRef& c : boardsTranform) {
    if (!c) continue;
    for (auto& child : c->children())
      if (auto* t = child->Get<Itemscr>()) t->objectsAround.clear();
  }
  for (int i = 0; i < kMaxLayers; ++i) {
    Node* c = boardsTranform[static_cast<size_t>(i)].get();
    if (!c) continue;
    for (int k = 0; k < c->childCount(); ++k)
      if (Node* child = c->child(k); child->name != "none" && child->Get<Itemscr>())
        Link(child, i, k);
  }
}

Standing CreateLevelBoard::StandingNow() const {
  Standing s;
  s.rows = rows_;
  s.codes = codes_;
  for (int i = 0; i < kMaxLayers; ++i)
    if (Node* c = boardsTranform[static_cast<size_t>(i)].get())
      s.tile[static_cast<size_t>(i)].assign(static_cast<size_t>(c->childCount()), false);
  for (const NodeRef& r : allItem) {
    auto* t = r->Get<Itemscr>();
    auto& layer = s.tile[static_cast<size_t>(t->Layer())];
    if (static_cast<size_t>(t->PosIndex) < layer.size())
      layer[static_cast<size_t>(t->PosIndex)] = true;
  }
  return s;
}

Node* CreateLevelBoard::TileIn(int layer, int cell) const {
  Node* c =
      layer >= 0 && layer < kMaxLayers ? boardsTranform[static_cast<size_t>(layer)].get() : nullptr;
  if (!c || cell < 0 || cell >= c->childCount()) return nullptr;
  Node* t = c->child(cell);
  return t->name != "none" && t->Get<Itemscr>() ? t : nullptr;
}

void CreateLevelBoard::Restart() {
  if (builtLevel_ == 0) return;
  replayDeal_ = true;
  CreateBoardItem(builtLevel_);
}

bool CreateLevelBoard::Rescue() {
  bool moved = false;
  while (itemsOn.size() < 2 && allItem.size() >= 2) {
    const Standing s = StandingNow();
    Node* mover = nullptr;
    for (const NodeRef& r : allItem) {
      auto* t = r->Get<Itemscr>();
      if (!mover || t->Layer() > mover->Get<Itemscr>()->Layer()) mover = r.get();
    }
    if (!itemsOn.empty()) mover = itemsOn.front().get();
    auto* m = mover->Get<Itemscr>();
    int from = m->Layer(), k = m->PosIndex;
    std::optional<int> cell = RestingCell(s, from, k);
    Node* bottom = boardsTranform[0].get();
    if (!cell || from == 0 || !bottom || *cell >= bottom->childCount()) {
      plat::Log("tiles: no cell to set a tile down on; the board stays as it is");
      break;
    }
    Node* upper = boardsTranform[static_cast<size_t>(from)].get();
    Node* occupant = bottom->child(*cell);
    mover->SetParent(bottom);
    occupant->SetParent(upper);
    occupant->SetSiblingIndex(k);
    mover->SetSiblingIndex(*cell);
    occupant->name = "none";
    occupant->SetAnchoredPosition(CellPosition(k));
    mover->name = "1_" + std::to_string(*cell);
    m->SetIndex(*cell);
    if (Node* face = m->igb.get()) face->SetSprite(faces[0]);
    // The tile slides from where it stood (now in the bottom layer's units) to its new cell.
    plat::Tweens& tw = node()->scene().tweens();
    tw.Cancel(mover);
    mover->SetLocalScale({1, 1});
    mover->SetAnchoredPosition(CellPosition(k) + upper->rect.anchoredPosition -
                               bottom->rect.anchoredPosition);
    tw.MoveLocal(mover, CellPosition(*cell), kSlideSeconds).SetEase(plat::Ease::kOutQuad);
    ++rescues;
    moved = true;
    plat::Log("tiles: fewer than two free tiles; tile set down on cell " + std::to_string(*cell));
    Relink();
    mahjongsControl->Evaluate();
  }
  return moved;
}

plat::Routine CreateLevelBoard::EffectStartPlay(std::vector<NodeRef> gos) {
  size_t count = 0;
  int build = countG;
  for (const NodeRef& r : gos) {
    co_await plat::WaitSeconds(kStepSeconds);
    if (countG != build) co_return;  // a new board is on its way
    if (!node()->activeInHierarchy()) {
      // The player left the level: the rest of the board is simply there, and the screen
      // that is shown now can rest.
      for (const NodeRef& rest : gos)
        if (Node* t = rest.get(); t && !t->Get<Itemscr>()->isRMove) {
          node()->scene().tweens().Cancel(t);
          t->SetLocalScale({1, 1});
          t->SetRotation(kTurnDegrees);
        }
      mahjongsControl->isFirstAni = true;
      co_return;
    }
    Node* t = r.get();
    if (t && !t->Get<Itemscr>()->isRMove) {
      plat::Tweens& tw = node()->scene().tweens();
      tw.Scale(t, {1, 1}, kTurnSeconds).SetEase(plat::Ease::kInOutBack);
      tw.RotateZ(t, kTurnDegrees, kTurnSeconds);
    }
    ++count;
  }
  if (count == gos.size()) {
    MahjongsControl* mc = mahjongsControl;
    node()->scene().tweens().DelayedCall(
        kTurnSeconds,
        [this, mc, build] {
          if (countG == build) mc->isFirstAni = true;
        },
        node());
  }
}

}  // namespace tiles
