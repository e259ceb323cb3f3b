// Sprites loaded by path from the assets folder, cached for the whole run; fonts and text
// textures. A missing picture is logged once and replaced by a visible placeholder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace plat {

// The size comes from the file's header; the pixels are decoded at the first draw
// (Resources::Texture), so a scene can name every picture at start-up for the price of a few
// bytes each.
struct Sprite {
  std::string path;
  int width = 0, height = 0;
  mutable bool placeholder = false;
  mutable bool decoded = false;
  mutable SDL_Texture* texture = nullptr;
};

// Where the game's assets are: next to the binary, in ../share/fifty/assets for an installed
// game, or in the source tree for a build tree.
std::string FindAssetsDir(const std::string& override = "");

class Resources {
 public:
  Resources(SDL_Renderer* renderer, std::string assetsDir);
  ~Resources();
  Resources(const Resources&) = delete;

  // "Levels/4rs/4rs3" loads assets/Levels/4rs/4rs3.png.
  const Sprite* GetSprite(const std::string& path);
  // The sprite's texture, decoded now if this is its first use.
  SDL_Texture* Texture(const Sprite& sprite);
  bool Exists(const std::string& path) const;
  // A texture of the text in colour rgba (0xRRGGBBAA), cached by its key. The colour is baked
  // in because SDL's software renderer blends colour- or alpha-modulated textures several
  // times slower.
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  const TextTexture* GetText(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                             uint32_t rgba = 0xFFFFFFFF);
  std::string AssetPath(const std::string& relative) const { return dir_ + "/" + relative; }
  const std::string& dir() const { return dir_; }
  size_t textCacheSize() const { return texts_.size(); }
  void TrimTextCache(size_t keep);

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  SDL_Texture* MakePlaceholder();
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::string dir_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool, int, uint32_t>, TextTexture> texts_;
  SDL_Texture* placeholder_ = nullptr;
  bool fontWarned_ = false;
};

}  // namespace plat
