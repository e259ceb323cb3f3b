// Sprites loaded by path from the assets folder; fonts and text textures. Decoded pictures are
// kept within a byte budget: what the last frame drew stays, the rest is released least
// recently drawn first and decoded again when it is next drawn. A missing picture, or one
// larger than the game draws, is logged once and replaced by a visible placeholder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace plat {

class Resources;

// The size comes from the file's header, read when first asked for; the pixels are decoded at
// the first draw (Resources::Texture). A scene can name every picture at start-up for the price
// of a map entry each, and the files of screens not shown yet are left unopened.
struct Sprite {
  std::string path;
  // A picture that cannot be used has the placeholder's size.
  int width() const;
  int height() const;
  bool placeholder() const;
  mutable bool decoded = false;
  mutable SDL_Texture* texture = nullptr;
  mutable size_t bytes = 0;      // of the decoded texture
  mutable uint64_t lastUse = 0;  // the frame that last drew it

 private:
  friend class Resources;
  void Measure() const;
  Resources* owner_ = nullptr;
  mutable bool measured_ = false;
  mutable bool placeholder_ = false;
  mutable int width_ = 0, height_ = 0;
};

// The most the game ever draws: a picture wider or taller than this is refused before it is
// decoded (a header can claim anything), and no text texture grows beyond it either.
constexpr int kMaxPictureSide = 4096;
// Text above this many pixels a line is refused; the game's largest is under a hundred.
constexpr int kMaxTextPixels = 512;
// Font files beyond this are refused unopened; the game's own are under a megabyte.
constexpr size_t kMaxFontBytes = 32u << 20;

// A picture file's pixels, or why there are none.
struct DecodedPicture {
  SDL_Surface* surface = nullptr;
  std::string error;
};

// Runs work(0) to work(count - 1) on a few threads, the caller's among them, and returns when
// every call has returned. Where there are no threads the caller makes every call.
constexpr size_t kMostDecodingThreads = 4;
void ForEachAtOnce(size_t count, const std::function<void(size_t)>& work);

// A text as it is drawn: the words, pixels a line, weight, wrap width, colour (0xRRGGBBAA).
using TextKey = std::tuple<std::string, int, bool, int, uint32_t>;

// The pictures and texts a start drew in its first frame, kept so that the next start can
// prepare them while its window opens. Kept as lines of text; reading them back checks every
// field and drops what is out of bounds, since the file may have been changed by anyone.
struct FirstDraws {
  std::vector<std::string> pictures;  // sprite paths, as GetSprite takes them
  std::vector<TextKey> texts;
  bool operator==(const FirstDraws&) const = default;
  std::string ToText() const;
  static FirstDraws FromText(const std::string& text);
};
// Bounds on what FromText accepts: the game's first screen names well under a tenth of these.
constexpr size_t kMostFirstDraws = 256;
constexpr size_t kMostFirstDrawsBytes = 64u << 10;

// Pictures decoded and texts rendered ahead, off the main thread, and the fonts opened for them;
// whatever Resources does not take is freed with it.
struct PreparedDraws {
  PreparedDraws() = default;
  PreparedDraws(PreparedDraws&& other) noexcept;
  PreparedDraws& operator=(PreparedDraws&& other) noexcept;
  ~PreparedDraws();
  std::map<std::string, DecodedPicture> pictures;  // by sprite path
  std::map<TextKey, SDL_Surface*> texts;
  TTF_Font* faces[2] = {nullptr, nullptr};  // regular, bold
  int faceSizes[2] = {0, 0};

 private:
  void Free();
};
// Decodes the pictures and renders the texts of `draws` from the assets in assetsDir. It draws
// nothing and needs no window, so it may run on a thread of its own once SDL_ttf has started,
// as long as no other thread uses SDL_ttf meanwhile. What cannot be prepared is left out: the
// first draw then makes it, and says why, as it always does.
PreparedDraws PrepareDraws(const std::string& assetsDir, const FirstDraws& draws);

// Where the game's assets are: next to the binary, in ../share/fifty/assets for an installed
// game, or in the source tree for a build tree.
std::string FindAssetsDir(const std::string& override = "");
// The same for a binary in binaryDir (empty: unknown).
std::string FindAssetsDirBeside(const std::string& binaryDir);

class Resources {
 public:
  Resources(SDL_Renderer* renderer, std::string assetsDir);
  ~Resources();
  Resources(const Resources&) = delete;

  // "Levels/4rs/4rs3" loads assets/Levels/4rs/4rs3.png (or .jpg when there is no .png).
  const Sprite* GetSprite(const std::string& path);
  // The sprite's texture, decoded now if this is its first use or it was released. Marks it
  // as drawn in the current frame.
  SDL_Texture* Texture(const Sprite& sprite);
  // Decodes the pictures of those sprites not decoded yet, several at once, before the next
  // frame draws them: the textures, made on this thread, are those Texture would make one
  // after another.
  void Predecode(const std::vector<const Sprite*>& sprites);
  // Takes what was prepared ahead: a picture or text asked for later is made from it.
  void Adopt(PreparedDraws prepared);
  // What is prepared and has not been asked for is freed.
  void DropPrepared() { prepared_ = PreparedDraws(); }
  // From now on every picture and text asked for is noted, in order, until the notes are taken.
  void StartNoting();
  FirstDraws TakeNotes();
  // A new frame begins: pictures drawn from now on are in use.
  void BeginFrame() { ++frame_; }
  // Releases decoded pictures the current frame did not draw, least recently drawn first,
  // until the decoded ones fit the budget; texts likewise within their own budget. A picture
  // about to be decoded first makes room for itself the same way, so that a screen switch
  // does not hold the old screen's pictures and the new one's at once.
  void ReleaseOverBudget();
  // Told of each picture's texture as it is destroyed, so that copies made of it can go too
  // (a new texture may be given its address).
  void SetReleaseListener(std::function<void(SDL_Texture*)> f) { onRelease_ = std::move(f); }
  void SetPictureBudget(size_t bytes) {
    budget_ = bytes;
    decodedPeak_ = decodedBytes_;
  }
  size_t pictureBudget() const { return budget_; }
  size_t decodedBytes() const { return decodedBytes_; }
  // The most decodedBytes() has been since the budget was last set.
  size_t decodedPeak() const { return decodedPeak_; }
  size_t textBytes() const { return textBytes_; }
  bool Exists(const std::string& path) const;
  // A texture of the text in colour rgba (0xRRGGBBAA), cached by its key. The colour is baked
  // in because SDL's software renderer blends colour- or alpha-modulated textures several
  // times slower.
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastUse = 0;
  };
  const TextTexture* GetText(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                             uint32_t rgba = 0xFFFFFFFF);
  // Empty when there is no assets folder: no file is named rather than one relative to
  // wherever the game was started.
  std::string AssetPath(const std::string& relative) const {
    return dir_.empty() ? std::string() : dir_ + "/" + relative;
  }
  const std::string& dir() const { return dir_; }
  size_t textCacheSize() const { return texts_.size(); }
  void TrimTextCache(size_t keep);

 private:
  friend struct Sprite;
  std::string PictureFile(const std::string& path) const;
  // Reads the sprite's size from its file's header, or makes it the placeholder.
  void Measure(const Sprite& sprite);
  TTF_Font* Font(int pixelSize, bool bold);
  SDL_Texture* MakePlaceholder();
  // Notes the sprite as asked for, while noting.
  void Note(const Sprite& sprite);
  // The sprite's picture: prepared ahead when it was, decoded now when not.
  DecodedPicture PictureOf(const Sprite& sprite, const std::string& file);
  // The sprite's texture from its decoded picture, which it frees; the placeholder when there
  // is none.
  void Adopt(const Sprite& sprite, DecodedPicture picture, const std::string& file);
  // Releases pictures the current frame has not drawn until incoming more bytes fit the budget.
  void ReleaseIdlePictures(size_t incoming);
  std::function<void(SDL_Texture*)> onRelease_;
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::string dir_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  struct OpenFace {
    TTF_Font* font = nullptr;
    int size = 0;  // in pixels, as last set
    bool tried = false;
  };
  OpenFace faces_[2];  // regular, bold
  std::map<TextKey, TextTexture> texts_;
  PreparedDraws prepared_;
  bool noting_ = false;
  FirstDraws notes_;
  SDL_Texture* placeholder_ = nullptr;
  bool fontWarned_ = false;
  bool textWarned_ = false;
  uint64_t frame_ = 1;
  size_t decodedBytes_ = 0, decodedPeak_ = 0;
  // What a screen draws is 4 to 6 MB decoded; the rest of the budget keeps the screens just left
  // (the level list, the shared interface) for a quick way back.
  size_t budget_ = 8u << 20;
  size_t textBytes_ = 0;
  // A screen's labels take a few hundred KB, and those it draws are never released: this keeps
  // the screen just left as well, for a quick way back.
  size_t textBudget_ = 1u << 20;
};

}  // namespace plat
