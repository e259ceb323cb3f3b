// Drawing of the node tree into the window or a texture. A frame is first listed as copies of
// textures, then played; a software window redraws only where the list changed since the frame
// on screen, and pictures drawn at a steady size other than their own are scaled once.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace plat {

// Blends a colour (RGBA, its alpha below 255) over rect of a 32-bit XRGB or ARGB surface with
// the software renderer's own arithmetic, pixel for pixel, in a loop the compiler can widen.
// False, and nothing drawn, for another format.
bool BlendFillSurface(SDL_Surface* surface, const SDL_Rect& rect, uint32_t rgba);

class Node;
class Resources;

// The colours drawing takes from the game's look.
struct DrawStyle {
  // A button's image when it cannot be pressed: colour and alpha multiplied by these.
  float disabledTint = 0.6f, disabledAlpha = 0.8f;
  // A button's image while held down: colour multiplied by this.
  float pressedTint = 0.82f;
  // The bars beside the canvas when the window is of another shape, and the canvas's ground.
  Color letterBox = Color::Rgba(12, 34, 44);
  Color ground = Color::Rgba(22, 60, 74);
};

class Renderer {
 public:
  Renderer(SDL_Renderer* sdl, Resources& resources);
  ~Renderer();
  Renderer(const Renderer&) = delete;

  const DrawStyle& style() const { return style_; }
  // The next frame drawn to the window is drawn whole.
  void SetStyle(const DrawStyle& style);
  bool software() const { return software_; }
  // The screen's room above and below the canvas, in canvas units: window frames draw into it
  // too, over `band` where nothing is drawn. Zero: the letter-box bars.
  void SetRoom(float top, float bottom, Color band);

  // Draws the tree from root into target (null: the window), scale window pixels to a canvas
  // unit, the canvas's top-left corner at offset. full: everything; otherwise a software window
  // redraws only where this frame's copies differ from the ones on screen. False when nothing
  // had to be drawn (the window already shows it).
  bool Draw(Node* root, SDL_Texture* target, float scale, Vec2 offset, bool full = true);
  // Shows the last frame drawn to the window: of a software window, only the places it redrew.
  void Present(SDL_Window* window);
  // Window frames that redrew only the places that changed.
  uint64_t partialDraws() const { return partialDraws_; }
  // Full window frames copied from a held picture of their steady copies, and whether that
  // picture is kept at all (off: every full frame plays every copy).
  uint64_t heldDraws() const { return heldDraws_; }
  // Times that picture was drawn anew.
  uint64_t heldRebuilds() const { return heldRebuilds_; }
  void SetHolding(bool on);
  // Regions of partial frames copied from a picture of what lay under their change.
  uint64_t regionPictureDraws() const { return regionPictureDraws_; }

 private:
  // One copy of a texture, as drawn.
  struct DrawItem {
    SDL_Texture* texture = nullptr;
    uint64_t content = 0;       // what is in the texture: same content, same id
    Rect dst;                   // window pixels, top-left corner and size
    uint32_t mod = 0xFFFFFFFF;  // colour and alpha modulation, RGBA
    float angle = 0;
    bool rotated = false, flipped = false;
    bool solid = false;     // a plain rectangle, filled rather than copied
    bool exact = false;     // lands on whole pixels at its own size: safe to draw clipped
    bool opaque = false;    // exact and copied without blending, or a fill of full alpha:
                            // hides what is under it
    bool scalable = false;  // a picture that may be drawn from a scaled copy
    bool text = false;      // its place and flags are final when listed
    bool operator==(const DrawItem& o) const;
  };
  // A node as this frame places it.
  struct Placed {
    Affine world;
    Rect local;       // its rect in its own pivot space
    Vec2 worldScale;  // of its world transform
    Vec2 centre;      // of its rect, window pixels
    float angle = 0;  // degrees, clockwise on screen
    float alpha = 1;  // its own times its parents'
  };

  // A picture of a region redrawn before, and the copies that touched the region then.
  struct RegionPicture {
    SDL_Rect rect{};
    SDL_Texture* texture = nullptr;
    std::vector<DrawItem> held;  // drawn into the texture, in order; the first covers it
    std::vector<DrawItem> last;  // touching rect at its last redraw; none until the second
    uint64_t lastDrawn = 0;
  };

  // The canvas's ground, opaque, within the clip.
  void FillGround();
  // The room's band colour over region, whatever was there.
  void FillBand(const SDL_Rect& region);
  void DrawNode(const Node& n, const Affine& parentWorld, float parentAlpha);
  void DrawImage(const Node& n, const Placed& p);
  void DrawText(const Node& n, const Placed& p);
  // Drops the copies under the last opaque picture that covers the canvas, or the last opaque
  // fill that covers the screen.
  void HideCovered(const SDL_Rect& canvas, const SDL_Rect& screen);
  // Takes a picture's scaled copy if there is one, and works out how it may be drawn.
  void Finish(DrawItem& item);
  void EmitText(SDL_Texture* texture, uint64_t content, const Rect& dst, uint8_t fade, float angle);
  // The image's colour with the button tint of the style.
  Color ImageColor(const Node& n) const;
  void Emit(const DrawItem& item) { items_.push_back(item); }
  // Where a software window must redraw, as separate rectangles in regions_: false when
  // nothing changed. partial is cleared when redrawing in parts would not pay.
  bool ChangedRegions(const SDL_Rect& canvas, bool& partial);
  // The places of the copies added, removed or changed since the frame on screen. The two
  // lists are paired in order, so copies taken out or put in do not shift the rest.
  void Unmatched(std::vector<SDL_Rect>& dirty) const;
  // A scaled or turned copy cut by a clip would not land on the pixels of an uncut one: a
  // region it touches grows to hold it whole. Overlapping regions are merged.
  void SettleRegions(const SDL_Rect& canvas);
  // True when a copy covers clip and hides all below it; first is the last such copy.
  bool Covered(const SDL_Rect& clip, size_t& first) const;
  // Plays the copies from first on: all of them (moving < 0), or those whose moving_ is moving.
  void Play(const SDL_Rect& clip, size_t first, int moving);
  // A plain rectangle within clip; one of full alpha is filled without blending.
  void PlayFill(const DrawItem& item, const SDL_FRect& d, const SDL_Rect& clip);
  // A large translucent fill (a veil, a screen's fade) drawn straight into a software window's
  // pixels: SDL's own blend of a fill takes about 1.3 ns a pixel, a window's worth each frame.
  // False when it is not drawn so (another target or format, a small fill).
  bool BlendIntoWindow(const DrawItem& item, const SDL_FRect& d, const SDL_Rect& clip);
  // A full window redraw: the copies from first on that the frame on screen drew as well are
  // drawn once into a texture, then copied from it while they stay the same; the others are
  // played over it. False when nothing is held (the frame is played as usual).
  bool PlayUnder(const SDL_Rect& region, size_t first);
  // The steps of PlayUnder. HeldStillValid: the cached picture was drawn for this region and
  // its copies are all still in the frame (moving_ then marks the others).
  bool HeldStillValid(const SDL_Rect& region, size_t first);
  bool HeldFits(size_t first) const;
  // Marks the copies that changed since the frame on screen, or overlap one that did before
  // them; returns how many did not.
  size_t MarkFresh(size_t first, std::vector<char>& fresh) const;
  // Draws the held copies into the cached picture again; false when holding does not pay.
  bool RebuildUnder(const SDL_Rect& region, size_t first, size_t held);
  // Whether the picture should be drawn again to hold more copies: only when more could be
  // held in this frame and the one before.
  bool WorthGrowing(size_t held);
  bool SameItem(size_t i, const DrawItem& o) const;
  // The same copy drawn the same way: the same place, flags and texture.
  static bool SameCopy(const DrawItem& a, const DrawItem& b) {
    return a == b && a.texture == b.texture;
  }
  void DropUnder();
  // One copy as Play draws it, at d within clip (window pixels, or a picture's own).
  void CopyItem(const DrawItem& it, const SDL_FRect& d, const SDL_Rect& clip);
  // A partial window redraw of a region redrawn before (a picked tile's pulse): the copies
  // from first on that lie under the first one that changed there are drawn once into a
  // picture of the region, then copied from it while they stay the same. False when the region
  // was played as usual instead.
  bool PlayOverRegionPicture(const SDL_Rect& region, size_t first);
  // How many of the copies touching region (the frame's, by index) come first and as they are
  // in the picture, which must hold all of its copies that touch region; 0 when it does not.
  size_t PictureHolds(const RegionPicture& p, const SDL_Rect& region,
                      const std::vector<size_t>& touching) const;
  bool DrawRegionPicture(RegionPicture& p, const std::vector<size_t>& touching);
  // The frame's copies from first on that reach into rect, by index.
  std::vector<size_t> Touching(const SDL_Rect& rect, size_t first) const;
  // Destroys one picture's texture and takes its bytes off the count.
  void FreeRegionPicture(RegionPicture& p);
  void DropRegionPictures();
  // Software renderer: a picture drawn at a steady size other than its own is scaled once, not
  // every frame (SDL scales through scratch surfaces). Null until the size has held for two
  // drawn frames, so tweens do not fill the cache.
  SDL_Texture* ScaledCopy(SDL_Texture* source, int w, int h);
  void BuildScaledCopies();
  // Drops every scaled copy but those as large as the canvas (screens' backgrounds), and
  // counts the bytes of those.
  void DropSmallCopies();
  size_t BackgroundBytes() const;
  void DropScaledCopies();
  // Drops the scaled copies made of a picture being released.
  void ForgetSource(SDL_Texture* source);

  SDL_Renderer* sdl_;
  Resources& resources_;
  SDL_Texture* white_ = nullptr;
  DrawStyle style_;
  bool software_ = false;
  float scale_ = 1;  // of the frame being listed
  Vec2 offset_;
  float roomTop_ = 0, roomBottom_ = 0;
  Color band_;
  std::vector<DrawItem> items_;       // the frame being drawn
  std::vector<DrawItem> shownItems_;  // what the window shows now
  std::vector<SDL_Rect> regions_;     // where a partial frame redraws
  bool windowShown_ = false;
  bool presentRegions_ = false;  // the last window frame redrew regions_ only
  uint64_t drawn_ = 0;           // window frames drawn
  uint64_t partialDraws_ = 0;
  uint64_t heldDraws_ = 0;
  uint64_t heldRebuilds_ = 0;
  bool holding_ = true;

  struct ScaledKey {
    SDL_Texture* source;
    int w, h;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const {
      return std::hash<const void*>()(k.source) ^ (static_cast<size_t>(k.w) << 20) ^
             static_cast<size_t>(k.h);
    }
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    uint64_t lastDrawn = 0;
  };
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  std::unordered_map<ScaledKey, uint64_t, ScaledKeyHash> asked_;  // key: drawn frame + 1
  std::vector<ScaledKey> toScale_;
  size_t scaledBytes_ = 0;
  int canvasW_ = 1 << 30, canvasH_ = 1 << 30;  // window pixels of the last frame's canvas

  std::vector<RegionPicture> regionPictures_;
  size_t regionPictureBytes_ = 0;
  uint64_t regionPictureDraws_ = 0;
  int regionOutW_ = 0, regionOutH_ = 0;  // the window's size they were drawn for

  SDL_Texture* under_ = nullptr;  // a window-sized picture of underItems_, in underClip_
  int underW_ = 0, underH_ = 0;
  std::vector<std::pair<size_t, DrawItem>> underItems_;  // index in the frame's list, copy
  std::vector<char> moving_;
  size_t underFirst_ = 0;
  int growSeen_ = 0;       // frames in a row that could have held more copies than the picture does
  int underClip_[4] = {};  // x, y, w, h
};

}  // namespace plat
