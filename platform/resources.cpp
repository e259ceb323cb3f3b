#include "platform/resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/threads.h"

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

namespace {
DecodedPicture DecodeForTexture(const std::string& file);

// The file of the picture at `path` under the assets folder `dir`.
std::string PictureFileIn(const std::string& dir, const std::string& path) {
  if (dir.empty()) return "";
  std::string png = dir + "/" + path + ".png";
  std::error_code ec;
  if (fs::is_regular_file(png, ec)) return png;
  // An opaque picture may be stored as a JPEG (the browser build's backgrounds).
  std::string jpg = dir + "/" + path + ".jpg";
  return fs::is_regular_file(jpg, ec) ? jpg : png;
}

const char* FontFile(bool bold) {
  return bold ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf";
}

// The font in `file` at the size, or null and why.
TTF_Font* OpenFontFile(const std::string& file, int pixelSize, std::string& why) {
  std::error_code ec;
  uintmax_t fileBytes = fs::file_size(file, ec);
  if (!ec && fileBytes > kMaxFontBytes) {
    why = std::to_string(fileBytes) + " bytes is larger than any font the game uses";
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    why = TTF_GetError();
    return nullptr;
  }
  // Lines of wrapped text sit centred, as labels do.
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  return font;
}

// The text's pixels in the font as it is sized now; null, with `refused` saying why when the
// text would be larger than the screen shows.
SDL_Surface* RenderText(TTF_Font* f, const std::string& text, int wrapWidth, uint32_t rgba,
                        std::string& refused) {
  SDL_Color colour{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                   static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)};
  // Wrap only what does not fit on one line: a wrapped surface is as wide as the wrap width.
  int lineWidth = 0;
  bool measured = TTF_SizeUTF8(f, text.c_str(), &lineWidth, nullptr) == 0;
  bool wrap = wrapWidth > 0 &&
              (text.find('\n') != std::string::npos || (measured && lineWidth > wrapWidth));
  if (!wrap && lineWidth > kMaxPictureSide) {
    refused = "a line " + std::to_string(lineWidth) + " px wide";
    return nullptr;
  }
  // Wrapped, it takes at least this many lines: a text far too tall is refused before its
  // pixels are made, not after.
  if (wrap && measured) {
    long lines = std::max<long>(std::count(text.begin(), text.end(), '\n') + 1,
                                lineWidth / std::max(1, wrapWidth));
    if (lines * std::max(1, TTF_FontLineSkip(f)) > kMaxPictureSide) {
      refused = "wrapped text of " + std::to_string(lines) + " lines";
      return nullptr;
    }
  }
  SDL_Surface* s =
      wrap ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), colour, static_cast<Uint32>(wrapWidth))
           : TTF_RenderUTF8_Blended(f, text.c_str(), colour);
  if (s && s->h > kMaxPictureSide) {
    refused = "wrapped text " + std::to_string(s->h) + " px tall";
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

// A text on one line of the file: backslash and line break escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

bool Unescaped(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      // Other control characters are nothing the game draws.
      if (static_cast<unsigned char>(in[i]) < 0x20) return false;
      out += in[i];
      continue;
    }
    if (++i == in.size()) return false;
    if (in[i] == 'n')
      out += '\n';
    else if (in[i] == '\\')
      out += '\\';
    else
      return false;
  }
  return true;
}

// A sprite path as the game names its pictures: no way out of the assets folder.
bool SafePicturePath(const std::string& path) {
  if (path.empty() || path.size() > 200 || path.front() == '/') return false;
  for (char c : path)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' &&
        c != '.')
      return false;
  return path.find("..") == std::string::npos;
}

constexpr size_t kMostFirstDrawTextBytes = 512;
}  // namespace

std::string Resources::PictureFile(const std::string& path) const {
  return PictureFileIn(dir_, path);
}

std::string FirstDraws::ToText() const {
  std::string out;
  for (const std::string& p : pictures) out += "picture " + p + "\n";
  for (const auto& [text, px, bold, wrap, rgba] : texts) {
    char head[64];
    std::snprintf(head, sizeof head, "text %d %d %d %08x ", px, bold ? 1 : 0, wrap,
                  static_cast<unsigned>(rgba));
    out += head + Escaped(text) + "\n";
  }
  return out;
}

FirstDraws FirstDraws::FromText(const std::string& text) {
  FirstDraws d;
  size_t at = 0;
  const size_t end = std::min(text.size(), kMostFirstDrawsBytes);
  while (at < end) {
    size_t nl = text.find('\n', at);
    // A line cut off by the size bound is not read.
    if (nl == std::string::npos || nl >= end) break;
    std::string line = text.substr(at, nl - at);
    at = nl + 1;
    if (line.rfind("picture ", 0) == 0) {
      std::string path = line.substr(8);
      if (SafePicturePath(path) && d.pictures.size() < kMostFirstDraws &&
          std::find(d.pictures.begin(), d.pictures.end(), path) == d.pictures.end())
        d.pictures.push_back(path);
      continue;
    }
    int px = 0, bold = 0, wrap = 0, used = 0;
    unsigned rgba = 0;
    if (line.rfind("text ", 0) != 0 ||
        std::sscanf(line.c_str(), "text %d %d %d %8x %n", &px, &bold, &wrap, &rgba, &used) != 4 ||
        used == 0)
      continue;
    std::string words;
    if (px <= 0 || px > kMaxTextPixels || (bold != 0 && bold != 1) || wrap < 0 ||
        wrap > kMaxPictureSide || !Unescaped(line.substr(static_cast<size_t>(used)), words) ||
        words.empty() || words.size() > kMostFirstDrawTextBytes ||
        d.texts.size() >= kMostFirstDraws)
      continue;
    TextKey key{words, px, bold == 1, wrap, rgba};
    if (std::find(d.texts.begin(), d.texts.end(), key) == d.texts.end()) d.texts.push_back(key);
  }
  return d;
}

PreparedDraws::PreparedDraws(PreparedDraws&& other) noexcept {
  *this = std::move(other);
}

PreparedDraws& PreparedDraws::operator=(PreparedDraws&& other) noexcept {
  if (this == &other) return *this;
  Free();
  pictures = std::move(other.pictures);
  texts = std::move(other.texts);
  other.pictures.clear();
  other.texts.clear();
  for (int b = 0; b < 2; ++b) {
    faces[b] = other.faces[b];
    faceSizes[b] = other.faceSizes[b];
    other.faces[b] = nullptr;
  }
  return *this;
}

PreparedDraws::~PreparedDraws() {
  Free();
}

void PreparedDraws::Free() {
  for (auto& [path, picture] : pictures)
    if (picture.surface) SDL_FreeSurface(picture.surface);
  for (auto& [key, surface] : texts)
    if (surface) SDL_FreeSurface(surface);
  for (TTF_Font*& face : faces) {
    if (face) TTF_CloseFont(face);
    face = nullptr;
  }
  pictures.clear();
  texts.clear();
}

PreparedDraws PrepareDraws(const std::string& assetsDir, const FirstDraws& draws) {
  PreparedDraws out;
  if (assetsDir.empty()) return out;
  std::vector<DecodedPicture> decoded(draws.pictures.size());
  // The pictures on helper threads; the texts here meanwhile.
  std::thread pictures = StartBeside([&] {
    ForEachAtOnce(decoded.size(), [&](size_t i) {
      decoded[i] = DecodeForTexture(PictureFileIn(assetsDir, draws.pictures[i]));
    });
  });
  bool tried[2] = {false, false};
  for (const TextKey& key : draws.texts) {
    const auto& [text, px, bold, wrap, rgba] = key;
    int b = bold ? 1 : 0;
    if (!out.faces[b] && !tried[b]) {
      tried[b] = true;
      std::string why;
      out.faces[b] = OpenFontFile(assetsDir + "/" + FontFile(bold), px, why);
      out.faceSizes[b] = px;
    }
    if (!out.faces[b]) continue;
    if (out.faceSizes[b] != px) {
      if (TTF_SetFontSize(out.faces[b], px) != 0) continue;
      out.faceSizes[b] = px;
    }
    std::string refused;
    if (SDL_Surface* surface =
            RenderText(out.faces[b], text, std::min(wrap, kMaxPictureSide), rgba, refused))
      out.texts[key] = surface;
  }
  if (pictures.joinable()) pictures.join();
  for (size_t i = 0; i < decoded.size(); ++i) {
    // Only pictures that decoded: a failure is met again, and told, where it is drawn.
    if (decoded[i].surface) out.pictures[draws.pictures[i]] = decoded[i];
  }
  return out;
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

// An opaque picture with a palette becomes the 32-bit surface its texture is made of, while
// still off the main thread: SDL_CreateTextureFromSurface would make this very conversion (a
// palette is no texture format, and without transparency it picks RGB888, which every renderer
// takes), and is left with a copy of rows. Pictures with transparency come decoded as RGBA.
void ToTextureFormat(DecodedPicture& picture) {
  SDL_Surface* s = picture.surface;
  if (!s || !s->format->palette || SDL_HasColorKey(s)) return;
  const SDL_Palette* palette = s->format->palette;
  for (int i = 0; i < palette->ncolors; ++i)
    if (palette->colors[i].a != SDL_ALPHA_OPAQUE) return;
  // Without memory for it the main thread converts, as it would have anyway.
  if (SDL_Surface* wide = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0)) {
    SDL_FreeSurface(s);
    picture.surface = wide;
  }
}

// For a thread that prepares pictures ahead of their draw.
DecodedPicture DecodeForTexture(const std::string& file) {
  DecodedPicture picture = DecodeFile(file);
  ToTextureFormat(picture);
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
#else
  size_t helpers = 0;
#endif
  std::vector<std::thread> threads;
  for (size_t t = 0; t < helpers; ++t) {
    // A thread that cannot start has done every call left; the caller's share is then empty.
    threads.push_back(StartBeside(run));
    if (!threads.back().joinable()) break;
  }
  run();
  for (std::thread& t : threads)
    if (t.joinable()) t.join();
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
  Note(sp);
  if (sp.decoded) return sp.texture;
  sp.decoded = true;
  ReleaseIdlePictures(DecodedSize(sp));
  std::string file = PictureFile(sp.path);
  Adopt(sp, PictureOf(sp, file), file);
  return sp.texture;
}

DecodedPicture Resources::PictureOf(const Sprite& sp, const std::string& file) {
  auto it = prepared_.pictures.find(sp.path);
  if (it == prepared_.pictures.end()) return DecodeFile(file);
  DecodedPicture picture = it->second;
  prepared_.pictures.erase(it);
  return picture;
}

void Resources::Adopt(PreparedDraws prepared) {
  prepared_ = std::move(prepared);
  for (int b = 0; b < 2; ++b) {
    OpenFace& face = faces_[b];
    if (face.font || face.tried || !prepared_.faces[b]) continue;
    face.font = prepared_.faces[b];
    face.size = prepared_.faceSizes[b];
    face.tried = true;
    prepared_.faces[b] = nullptr;
  }
}

void Resources::StartNoting() {
  noting_ = true;
  notes_ = FirstDraws();
}

FirstDraws Resources::TakeNotes() {
  noting_ = false;
  return std::move(notes_);
}

void Resources::Note(const Sprite& sp) {
  if (!noting_ || sp.placeholder_ || notes_.pictures.size() >= kMostFirstDraws) return;
  if (std::find(notes_.pictures.begin(), notes_.pictures.end(), sp.path) == notes_.pictures.end())
    notes_.pictures.push_back(sp.path);
}

void Resources::Predecode(const std::vector<const Sprite*>& sprites) {
  std::vector<const Sprite*> due;
  std::vector<std::string> files;
  size_t incoming = 0;
  for (const Sprite* sp : sprites) {
    sp->Measure();
    Note(*sp);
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
  std::vector<size_t> toDecode;
  for (size_t i = 0; i < due.size(); ++i) {
    auto it = prepared_.pictures.find(due[i]->path);
    if (it == prepared_.pictures.end()) {
      toDecode.push_back(i);
      continue;
    }
    pictures[i] = it->second;
    prepared_.pictures.erase(it);
  }
  // Threads only for the pictures not prepared: started for nothing, they cost the first frame
  // a fifth of a millisecond.
  ForEachAtOnce(toDecode.size(),
                [&](size_t k) { pictures[toDecode[k]] = DecodeForTexture(files[toDecode[k]]); });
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
    std::string file = AssetPath(FontFile(bold)), why;
    face.font = OpenFontFile(file, pixelSize, why);
    if (!face.font && !fontWarned_) {
      Log("resources: cannot open font " + (file.empty() ? "(no assets folder)" : file) + ": " +
          why);
      fontWarned_ = true;
    }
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
  if (noting_ && notes_.texts.size() < kMostFirstDraws) notes_.texts.push_back(key);
  SDL_Surface* s = nullptr;
  if (auto ready = prepared_.texts.find(key); ready != prepared_.texts.end()) {
    s = ready->second;
    prepared_.texts.erase(ready);
  } else {
    TTF_Font* f = Font(pixelSize, bold);
    if (!f) return nullptr;
    std::string refused;
    s = RenderText(f, text, std::min(wrapWidth, kMaxPictureSide), rgba, refused);
    if (!refused.empty()) return refuse(refused);
  }
  if (!s) return nullptr;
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
