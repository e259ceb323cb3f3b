#include "platform/resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace plat {
namespace fs = std::filesystem;

namespace {
// A binary inside the build tree (the game, the tests, the benchmarks) may use the source
// tree's assets; an installed one uses its own, so that it never shows pictures it was not
// installed with.
bool InBuildTree([[maybe_unused]] const fs::path& base) {
#ifdef FIFTY_BUILD_DIR
  std::error_code ec;
  fs::path build = fs::weakly_canonical(FIFTY_BUILD_DIR, ec);
  fs::path here = fs::weakly_canonical(base, ec);
  if (ec || build.empty()) return false;
  auto [b, h] = std::mismatch(build.begin(), build.end(), here.begin(), here.end());
  return b == build.end();
#else
  return false;
#endif
}
}  // namespace

std::string FindAssetsDir(const std::string& override) {
  if (!override.empty()) return override;
  std::string base;
  if (char* b = SDL_GetBasePath()) {
    base = b;
    SDL_free(b);
  }
  return FindAssetsDirBeside(base);
}

#ifndef FIFTY_ASSETS_FROM_BINARY
#define FIFTY_ASSETS_FROM_BINARY "../share/games/fifty/assets"
#endif
// Where an install puts the assets, from the binary's folder (or absolute).
constexpr const char* kInstalledAssets = FIFTY_ASSETS_FROM_BINARY;

std::string FindAssetsDirBeside(const std::string& base) {
  // Without the binary's folder nothing is guessed: the working folder could hold anything.
  std::vector<fs::path> candidates;
  if (!base.empty()) {
    candidates = {fs::path(base) / "assets", fs::path(base) / kInstalledAssets};
#ifdef FIFTY_SOURCE_ASSETS
    if (InBuildTree(base)) candidates.push_back(FIFTY_SOURCE_ASSETS);
#endif
  }
  for (auto& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c / "UI", ec)) return fs::weakly_canonical(c, ec).string();
  }
  std::string where = base.empty()
                          ? std::string("the game's own folder is unknown")
                          : (fs::path(base) / "assets").string() + " or " + kInstalledAssets;
  Log("assets: no assets folder found next to the game (" + where +
      "); pictures will be placeholders");
  return "";
}

Resources::Resources(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), dir_(std::move(assetsDir)) {
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!TTF_WasInit()) TTF_Init();
}

Resources::~Resources() {
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, s] : sprites_)
    if (!s->placeholder_ && s->texture) SDL_DestroyTexture(s->texture);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  for (OpenFace& face : faces_)
    if (face.font) TTF_CloseFont(face.font);
}

std::string Resources::PictureFile(const std::string& path) const {
  std::string png = AssetPath(path + ".png");
  std::error_code ec;
  if (fs::is_regular_file(png, ec)) return png;
  // An opaque picture may be stored as a JPEG (the browser build's backgrounds).
  std::string jpg = AssetPath(path + ".jpg");
  return fs::is_regular_file(jpg, ec) ? jpg : png;
}

bool Resources::Exists(const std::string& path) const {
  std::error_code ec;
  return fs::is_regular_file(PictureFile(path), ec);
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

namespace {
size_t TextBytes(const Resources::TextTexture& t) {
  return static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
}

// Width and height from a PNG's IHDR chunk, which the format puts first, or a JPEG's frame
// header, which comes after its tables. On failure, why.
std::string ReadPictureSize(const std::string& file, int& w, int& h) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return "no such file";
  unsigned char b[24];
  bool ok = SDL_RWread(rw, b, 1, sizeof b) == sizeof b;
  auto be16 = [](const unsigned char* p) { return static_cast<int>((p[0] << 8) | p[1]); };
  auto be32 = [&](const unsigned char* p) {
    return static_cast<int>((Uint32{p[0]} << 24) | (Uint32{p[1]} << 16) | (Uint32{p[2]} << 8) |
                            Uint32{p[3]});
  };
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::string why;
  if (ok && SDL_memcmp(b, kPng, 8) == 0 && SDL_memcmp(b + 12, "IHDR", 4) == 0) {
    w = be32(b + 16);
    h = be32(b + 20);
  } else if (ok && b[0] == 0xFF && b[1] == 0xD8) {
    // Segments after the start marker: marker (FF xx) and a length that counts itself.
    Sint64 at = 2;
    w = h = 0;
    for (int segments = 0; segments < 64 && w == 0; ++segments) {
      unsigned char seg[9];
      if (SDL_RWseek(rw, at, RW_SEEK_SET) < 0 || SDL_RWread(rw, seg, 1, 9) != 9 || seg[0] != 0xFF)
        break;
      int marker = seg[1];
      bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        h = be16(seg + 5);
        w = be16(seg + 7);
      }
      at += 2 + be16(seg + 2);
    }
    if (w == 0) why = "a JPEG file without a frame header";
  } else {
    why = "not a PNG or JPEG file";
  }
  SDL_RWclose(rw);
  if (!why.empty()) return why;
  return w > 0 && h > 0 ? "" : "a picture file without a size";
}

// SDL's generic 24-to-32-bit conversion is slow (several ms for a full-screen background);
// this loop does the same in a fraction of that.
void WidenRgb24(const SDL_Surface* src, void* pixels, int pitch) {
  for (int y = 0; y < src->h; ++y) {
    const Uint8* in = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
    for (int x = 0; x < src->w; ++x, in += 3)
      out[x] = 0xFF000000u | (Uint32{in[0]} << 16) | (Uint32{in[1]} << 8) | Uint32{in[2]};
  }
}

// A 24-bit picture as a 32-bit texture. The software renderer's textures are plain surfaces, so
// there it is widened straight into the texture: a 720x1280 background then costs one 3.7 MB
// buffer instead of two (fresh pages are what most of the time goes to).
SDL_Texture* Rgb24Texture(SDL_Renderer* renderer, bool software, const SDL_Surface* src) {
  if (software) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, src->w, src->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
      WidenRgb24(src, pixels, pitch);
      SDL_UnlockTexture(t);
      return t;
    }
    if (t) SDL_DestroyTexture(t);
  }
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_RGB888);
  if (!wide) return nullptr;
  WidenRgb24(src, wide->pixels, wide->pitch);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, wide);
  SDL_FreeSurface(wide);
  return t;
}

size_t DecodedSize(const Sprite& sp) {
  return static_cast<size_t>(sp.width()) * static_cast<size_t>(sp.height()) * 4;
}

// Touches no renderer, so it may run on any thread.
DecodedPicture DecodeFile(const std::string& file) {
  DecodedPicture picture;
  picture.surface = IMG_Load(file.c_str());
  if (!picture.surface) {
    picture.error = IMG_GetError();
    return picture;
  }
  // The file may have been replaced since its header was read.
  if (picture.surface->w > kMaxPictureSide || picture.surface->h > kMaxPictureSide) {
    SDL_FreeSurface(picture.surface);
    picture.surface = nullptr;
    picture.error = "larger than the game draws";
  }
  return picture;
}
}  // namespace

void ForEachAtOnce(size_t count, const std::function<void(size_t)>& work) {
  if (count == 0) return;
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < count; i = next++) work(i);
  };
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  size_t cores = std::max(1u, std::thread::hardware_concurrency());
  size_t helpers = std::min({count, cores, kMostDecodingThreads}) - 1;
  std::vector<std::thread> threads;
  for (size_t t = 0; t < helpers; ++t) {
    // Without a thread the work is only slower: the caller takes its share.
    try {
      threads.emplace_back(run);
    } catch (const std::system_error&) {
      break;
    }
  }
  run();
  for (std::thread& t : threads) t.join();
#else
  run();
#endif
}

void Sprite::Measure() const {
  if (!measured_ && owner_) owner_->Measure(*this);
}
int Sprite::width() const {
  Measure();
  return width_;
}
int Sprite::height() const {
  Measure();
  return height_;
}
bool Sprite::placeholder() const {
  Measure();
  return placeholder_;
}

const Sprite* Resources::GetSprite(const std::string& path) {
  auto it = sprites_.find(path);
  if (it != sprites_.end()) return it->second.get();
  auto sp = std::make_unique<Sprite>();
  sp->path = path;
  sp->owner_ = this;
  Sprite* raw = sp.get();
  sprites_[path] = std::move(sp);
  return raw;
}

void Resources::Measure(const Sprite& sp) {
  sp.measured_ = true;
  std::string file = PictureFile(sp.path);
  std::string why = ReadPictureSize(file, sp.width_, sp.height_);
  if (why.empty() && (sp.width_ > kMaxPictureSide || sp.height_ > kMaxPictureSide))
    why = std::to_string(sp.width_) + "x" + std::to_string(sp.height_) +
          " is larger than the game draws (" + std::to_string(kMaxPictureSide) + " a side)";
  if (why.empty()) return;
  Log("resources: cannot use picture '" + sp.path + "' (" +
      (file.empty() ? "no assets folder" : file) + "): " + why);
  sp.texture = MakePlaceholder();
  sp.width_ = sp.height_ = 64;
  sp.placeholder_ = sp.decoded = true;
}

SDL_Texture* Resources::Texture(const Sprite& sp) {
  sp.lastUse = frame_;
  sp.Measure();
  if (sp.decoded) return sp.texture;
  sp.decoded = true;
  ReleaseIdlePictures(DecodedSize(sp));
  std::string file = PictureFile(sp.path);
  Adopt(sp, DecodeFile(file), file);
  return sp.texture;
}

void Resources::Predecode(const std::vector<const Sprite*>& sprites) {
  std::vector<const Sprite*> due;
  std::vector<std::string> files;
  size_t incoming = 0;
  for (const Sprite* sp : sprites) {
    sp->Measure();
    // In use from now on, as its draw would mark it: making room must not release it.
    sp->lastUse = frame_;
    // Marked at once, so that a sprite listed twice is decoded once.
    if (sp->decoded) continue;
    sp->decoded = true;
    due.push_back(sp);
    files.push_back(PictureFile(sp->path));
    incoming += DecodedSize(*sp);
  }
  if (due.empty()) return;
  // The same pictures go as when each one made room for itself in turn: none of these is idle.
  ReleaseIdlePictures(incoming);
  std::vector<DecodedPicture> pictures(due.size());
  ForEachAtOnce(due.size(), [&](size_t i) { pictures[i] = DecodeFile(files[i]); });
  for (size_t i = 0; i < due.size(); ++i) Adopt(*due[i], pictures[i], files[i]);
}

void Resources::Adopt(const Sprite& sp, DecodedPicture picture, const std::string& file) {
  SDL_Surface* surf = picture.surface;
  std::string why = picture.error;
  if (surf && renderer_) {
    sp.texture = surf->format->format == SDL_PIXELFORMAT_RGB24
                     ? Rgb24Texture(renderer_, software_, surf)
                     : SDL_CreateTextureFromSurface(renderer_, surf);
    if (sp.texture) {
      SDL_SetTextureScaleMode(sp.texture, SDL_ScaleModeLinear);
      sp.bytes = static_cast<size_t>(surf->w) * static_cast<size_t>(surf->h) * 4;
      decodedBytes_ += sp.bytes;
      decodedPeak_ = std::max(decodedPeak_, decodedBytes_);
    } else {
      why = SDL_GetError();
    }
  }
  if (surf) SDL_FreeSurface(surf);
  if (!sp.texture) {
    Log("resources: cannot decode picture '" + sp.path + "' (" + file + "): " + why);
    sp.texture = MakePlaceholder();
    sp.placeholder_ = true;
  }
}

void Resources::ReleaseOverBudget() {
  if (textBytes_ > textBudget_) {
    using Entry = decltype(texts_)::iterator;
    std::vector<Entry> idle;
    for (auto e = texts_.begin(); e != texts_.end(); ++e)
      if (e->second.lastUse < frame_) idle.push_back(e);
    std::sort(idle.begin(), idle.end(),
              [](Entry a, Entry b) { return a->second.lastUse < b->second.lastUse; });
    for (Entry e : idle) {
      if (textBytes_ <= textBudget_) break;
      textBytes_ -= TextBytes(e->second);
      SDL_DestroyTexture(e->second.texture);
      texts_.erase(e);
    }
  }
  ReleaseIdlePictures(0);
}

void Resources::ReleaseIdlePictures(size_t incoming) {
  if (decodedBytes_ + incoming <= budget_) return;
  std::vector<Sprite*> idle;
  for (auto& [path, sp] : sprites_)
    if (sp->decoded && !sp->placeholder_ && sp->texture && sp->lastUse < frame_)
      idle.push_back(sp.get());
  std::sort(idle.begin(), idle.end(),
            [](const Sprite* a, const Sprite* b) { return a->lastUse < b->lastUse; });
  [[maybe_unused]] bool any = false;  // only the glibc build trims the heap after
  for (Sprite* sp : idle) {
    if (decodedBytes_ + incoming <= budget_) break;
    if (onRelease_) onRelease_(sp->texture);
    SDL_DestroyTexture(sp->texture);
    decodedBytes_ -= sp->bytes;
    sp->texture = nullptr;
    sp->bytes = 0;
    sp->decoded = false;
    any = true;
  }
#if defined(__GLIBC__)
  // Large pictures have pages of their own, gone with them; the heap's free top goes back once
  // the frame is listed, not before each picture it decodes.
  if (any && incoming == 0) malloc_trim(0);
#endif
}

TTF_Font* Resources::Font(int pixelSize, bool bold) {
  OpenFace& face = faces_[bold ? 1 : 0];
  if (!face.font && !face.tried) {
    face.tried = true;
    std::string file = AssetPath(bold ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf");
    std::error_code ec;
    uintmax_t fileBytes = fs::file_size(file, ec);
    bool oversized = !ec && fileBytes > kMaxFontBytes;
    face.font = oversized ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!face.font && !fontWarned_) {
      Log("resources: cannot open font " + (file.empty() ? "(no assets folder)" : file) + ": " +
          (oversized ? std::to_string(fileBytes) + " bytes is larger than any font the game uses"
                     : std::string(TTF_GetError())));
      fontWarned_ = true;
    }
    // Lines of wrapped text sit centred, as labels do.
    if (face.font) TTF_SetFontWrappedAlign(face.font, TTF_WRAPPED_ALIGN_CENTER);
    face.size = pixelSize;
  }
  if (!face.font) return nullptr;
  // One open font a face, resized as needed: each open font holds its own copy of the face's
  // layout tables, a few hundred KB, while a size switch only empties the glyph cache (texts
  // are cached as textures, so few are drawn from glyphs at all).
  if (face.size != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) {
      if (!fontWarned_)
        Log("resources: cannot set the font to " + std::to_string(pixelSize) +
            " px: " + TTF_GetError());
      fontWarned_ = true;
      face.size = 0;  // whatever size it was left at, set it again next time
      return nullptr;
    }
    face.size = pixelSize;
  }
  return face.font;
}

const Resources::TextTexture* Resources::GetText(const std::string& text, int pixelSize, bool bold,
                                                 int wrapWidth, uint32_t rgba) {
  if (text.empty() || pixelSize <= 0 || !renderer_) return nullptr;
  auto key = std::make_tuple(text, pixelSize, bold, wrapWidth, rgba);
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUse = frame_;
    return &it->second;
  }
  // Beyond these the texture would be larger than anything the screen shows.
  auto refuse = [this](const std::string& why) -> const TextTexture* {
    if (!textWarned_) Log("resources: text not drawn: " + why);
    textWarned_ = true;
    return nullptr;
  };
  if (pixelSize > kMaxTextPixels)
    return refuse(std::to_string(pixelSize) + " px is larger than the game draws");
  wrapWidth = std::min(wrapWidth, kMaxPictureSide);
  TTF_Font* f = Font(pixelSize, bold);
  if (!f) return nullptr;
  SDL_Color colour{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                   static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)};
  // Wrap only what does not fit on one line: a wrapped surface is as wide as the wrap width.
  int lineWidth = 0;
  bool measured = TTF_SizeUTF8(f, text.c_str(), &lineWidth, nullptr) == 0;
  bool wrap = wrapWidth > 0 &&
              (text.find('\n') != std::string::npos || (measured && lineWidth > wrapWidth));
  if (!wrap && lineWidth > kMaxPictureSide)
    return refuse("a line " + std::to_string(lineWidth) + " px wide");
  SDL_Surface* s =
      wrap ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), colour, static_cast<Uint32>(wrapWidth))
           : TTF_RenderUTF8_Blended(f, text.c_str(), colour);
  if (!s) return nullptr;
  if (s->h > kMaxPictureSide) {
    SDL_FreeSurface(s);
    return refuse("wrapped text " + std::to_string(s->h) + " px tall");
  }
  TextTexture t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, s);
  t.width = s->w;
  t.height = s->h;
  t.lastUse = frame_;
  SDL_FreeSurface(s);
  if (!t.texture) return nullptr;
  textBytes_ += TextBytes(t);
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  return &(texts_[key] = t);
}

void Resources::TrimTextCache(size_t keep) {
  if (texts_.size() <= keep) return;
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  texts_.clear();
  textBytes_ = 0;
}

}  // namespace plat
