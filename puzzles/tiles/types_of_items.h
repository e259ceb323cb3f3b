// The tile picture sets (fish, cakes, animals), each with a display scale per picture.
#pragma once

#include <vector>

#include "platform/node.h"

namespace plat {
struct Sprite;
}

namespace tiles {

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

}  // namespace tiles
