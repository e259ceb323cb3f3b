#include "puzzles/tiles/types_of_items.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "puzzles/tiles/levels_m.h"
#include "puzzles/tiles/rules.h"
#include "shell/puzzle_kind.h"

namespace tiles {
namespace {
using plat::Node;
}  // namespace

int TypesOfItems::typesCount = 3;

void TypesOfItems::Awake() {
  fishMainSprite = {0.65f, 0.65f, 0.65f, 0.65f, 0.65f, 0.65f,
                    0.75f, 0.75f, 0.75f, 0.7f,  0.6f,  0.65f};
  cakesMainSprite = {0.4f, 0.4f, 0.4f, 0.5f, 0.45f, 0.45f, 0.45f, 0.5f, 0.45f, 0.4f, 0.5f};
  animalsMainSprite = {0.65f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.9f, 1.f, 0.9f, 0.85f, 0.65f};
  spritesItem = {Fishs, Cakes, Animals};
  tweakSprite = {fishMainSprite, cakesMainSprite, animalsMainSprite};
  for (size_t i = 0; i < spritesItem.size(); ++i) {
    if (spritesItem[i].size() > tweakSprite[i].size()) {
      plat::Log("tiles: picture set " + std::to_string(i) + " has more pictures than scales; " +
                "the extra ones are left out");
      spritesItem[i].resize(tweakSprite[i].size());
    }
  }
}

}  // namespace tiles
