#include "platform/resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "platform/log.h"

namespace plat {
namespace fs = std::filesystem;

std::string FindAssetsDir(const std::string& override) {
  if (!override.empty()) return override;
  std::string base;
  if (char* b = SDL_GetBasePath()) {
    base = b;
    SDL_free(b);
  }
  std::vector<fs::path> candidates = {fs::path(base) / "assets",
                                      fs::path(base) / ".." / "share" / "fifty" / "assets",
#ifdef FIFTY_SOURCE_ASSETS
                                      fs::path(FIFTY_SOURCE_ASSETS),
#endif
                                      fs::path("assets")};
  for (auto& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c / "UI", ec)) return fs::weakly_canonical(c, ec).string();
  }
  Log("assets: no assets folder found next to the game; pictures will be placeholders");
  return "assets";
}

Resources::Resources(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), dir_(std::move(assetsDir)) {
  if (!TTF_WasInit()) TTF_Init();
}

Resources::~Resources() {
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, s] : sprites_)
    if (!s->placeholder) SDL_DestroyTexture(s->texture);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

bool Resources::Exists(const std::string& path) const {
  std::error_code ec;
  return fs::is_regular_file(AssetPath(path + ".png"), ec);
}

SDL_Texture* Resources::MakePlaceholder() {
  if (placeholder_ || !renderer_) return placeholder_;
  // Magenta and white checks: impossible to mistake for art.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool on = ((x / 16) + (y / 16)) % 2 == 0;
      Uint32 c = on ? SDL_MapRGBA(s->format, 230, 0, 180, 255)
                    : SDL_MapRGBA(s->format, 255, 255, 255, 255);
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
    }
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  return placeholder_;
}

const Sprite* Resources::GetSprite(const std::string& path) {
  auto it = sprites_.find(path);
  if (it != sprites_.end()) return it->second.get();
  auto sp = std::make_unique<Sprite>();
  sp->path = path;
  std::string file = AssetPath(path + ".png");
  SDL_Surface* surf = IMG_Load(file.c_str());
  if (surf && renderer_) {
    sp->texture = SDL_CreateTextureFromSurface(renderer_, surf);
    if (sp->texture) SDL_SetTextureScaleMode(sp->texture, SDL_ScaleModeLinear);
    sp->width = surf->w;
    sp->height = surf->h;
  }
  if (surf) SDL_FreeSurface(surf);
  if (!sp->texture) {
    Log("resources: missing picture '" + path + "' (" + file + "): " + IMG_GetError());
    sp->texture = MakePlaceholder();
    sp->width = sp->height = 64;
    sp->placeholder = true;
  }
  Sprite* raw = sp.get();
  sprites_[path] = std::move(sp);
  return raw;
}

TTF_Font* Resources::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::string file = AssetPath(bold ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf");
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f && !fontWarned_) {
    Log("resources: cannot open font " + file + ": " + TTF_GetError());
    fontWarned_ = true;
  }
  fonts_[key] = f;
  return f;
}

const Resources::TextTexture* Resources::GetText(const std::string& text, int pixelSize, bool bold,
                                                 int wrapWidth) {
  if (text.empty() || pixelSize <= 0 || !renderer_) return nullptr;
  auto key = std::make_tuple(text, pixelSize, bold, wrapWidth);
  auto it = texts_.find(key);
  if (it != texts_.end()) return &it->second;
  TTF_Font* f = Font(pixelSize, bold);
  if (!f) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                                  static_cast<Uint32>(wrapWidth))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), white);
  if (!s) return nullptr;
  TextTexture t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, s);
  t.width = s->w;
  t.height = s->h;
  SDL_FreeSurface(s);
  if (!t.texture) return nullptr;
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  return &(texts_[key] = t);
}

void Resources::TrimTextCache(size_t keep) {
  if (texts_.size() <= keep) return;
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  texts_.clear();
}

}  // namespace plat
