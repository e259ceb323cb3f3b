#include "platform/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace plat {
namespace {
constexpr size_t kTextCacheLimit = 600;
// Scaled copies save rescaling the art drawn many times (buttons, icons, keys) and, for a
// full-screen background, let a software window redraw only the places that changed: a
// clipped scaled copy does not land on the same pixels as an unclipped one.
constexpr size_t kScaledCopyMaxBytes = 4 << 20;
// One full-screen background's copy (3.7 MB at 720x1280) and the small art; two screens'
// backgrounds at once, while one replaces the other, would be 7 MB more at the peak.
constexpr size_t kScaledBytesLimit = 4 << 20;
constexpr uint64_t kScaledKeepFrames = 600;  // unused this many drawn frames: dropped
// Above this, copies the last frame did not draw are dropped at once (the screen left).
constexpr size_t kScaledIdleBytes = 3 << 20;
// The held picture of the window (below) comes on top: one window's worth, 3.7 MB at 720x1280.
constexpr size_t kHeldPictureMaxBytes = 4 << 20;
// A background's copy goes before the small art only up to this size: at 720x1280 it and the
// held picture would be 7.4 MB of window-sized pictures, past the game's memory budget, so
// there the background is scaled as it is drawn and the small art keeps its copies.
constexpr size_t kBackgroundFirstMaxBytes = 3 << 20;
// Pictures of regions redrawn again and again: a picked tile's place is 20 to 40 KB.
constexpr size_t kRegionPictureMaxBytes = 128 << 10;
constexpr size_t kRegionPicturesMaxBytes = 512 << 10;
constexpr size_t kRegionPicturesMax = 8;
constexpr uint64_t kRegionPictureKeepFrames = 120;  // not redrawn this many drawn frames: dropped
// A smaller region (a moving ball's) costs less to play again than to look up and keep.
constexpr int kRegionPictureMinArea = 48 * 48;
#ifdef __EMSCRIPTEN__
constexpr bool kRegionPictures = false;  // the browser draws through WebGL, never in parts
#else
constexpr bool kRegionPictures = true;
#endif

uint32_t Channel(float v) {
  return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255);
}
uint32_t Rgba(Color c) {
  return Channel(c.r) << 24 | Channel(c.g) << 16 | Channel(c.b) << 8 | Channel(c.a);
}
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

// Window pixels an item can touch: a turned copy reaches out to its half diagonal.
SDL_Rect Reach(const Rect& d, bool rotated) {
  float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
  float hx = d.w / 2, hy = d.h / 2;
  if (rotated) hx = hy = std::sqrt(hx * hx + hy * hy);
  int x0 = static_cast<int>(std::floor(cx - hx)) - 1,
      y0 = static_cast<int>(std::floor(cy - hy)) - 1;
  int x1 = static_cast<int>(std::ceil(cx + hx)) + 1, y1 = static_cast<int>(std::ceil(cy + hy)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether a copy or fill at d covers clip: the software renderer truncates a fill's corner and
// size to whole pixels (a copy that lands on whole pixels keeps them).
bool Spans(const Rect& d, const SDL_Rect& clip) {
  int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
  int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
  return x <= clip.x && y <= clip.y && x + w >= clip.x + clip.w && y + h >= clip.y + clip.h;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  return (h ^ v) * 0x100000001b3ull;
}
}  // namespace

bool BlendFillSurface(SDL_Surface* surface, const SDL_Rect& rect, uint32_t rgba) {
  const SDL_PixelFormat* f = surface ? surface->format : nullptr;
  if (!f || f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000 || f->Gmask != 0x0000FF00 ||
      f->Bmask != 0x000000FF || (f->Amask != 0 && f->Amask != 0xFF000000))
    return false;
  SDL_Rect r;
  SDL_Rect bounds{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&rect, &bounds, &r)) return true;
  // Each channel becomes c * (255 - a) / 255 + colour * a / 255, both divisions truncated, as
  // SDL does; an XRGB pixel's unused byte is cleared. v / 255 for v up to 255 * 255 is
  // (v + 1 + (v >> 8)) >> 8, exact, and fits in 16 bits.
  const uint16_t a = rgba & 0xFF, inva = 255 - a;
  auto div255 = [](uint32_t v) { return static_cast<uint16_t>((v + 1 + (v >> 8)) >> 8); };
  const bool withAlpha = f->Amask != 0;
  // In memory order: blue, green, red, then alpha or the unused byte.
  const uint16_t mul[4] = {inva, inva, inva, withAlpha ? inva : uint16_t{0}};
  const uint16_t add[4] = {div255(((rgba >> 8) & 0xFF) * a), div255(((rgba >> 16) & 0xFF) * a),
                           div255((rgba >> 24) * a), withAlpha ? a : uint16_t{0}};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
#if defined(__SSE2__)
  const __m128i mulv = _mm_setr_epi16(static_cast<short>(mul[0]), static_cast<short>(mul[1]),
                                      static_cast<short>(mul[2]), static_cast<short>(mul[3]),
                                      static_cast<short>(mul[0]), static_cast<short>(mul[1]),
                                      static_cast<short>(mul[2]), static_cast<short>(mul[3]));
  const __m128i addv = _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]),
                                      static_cast<short>(add[2]), static_cast<short>(add[3]),
                                      static_cast<short>(add[0]), static_cast<short>(add[1]),
                                      static_cast<short>(add[2]), static_cast<short>(add[3]));
  const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
  auto blend8 = [&](__m128i px) {  // two pixels, a channel a lane
    __m128i v = _mm_mullo_epi16(px, mulv);
    v = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    return _mm_add_epi16(v, addv);
  };
#endif
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) +
                   static_cast<ptrdiff_t>(y) * surface->pitch + static_cast<ptrdiff_t>(r.x) * 4;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= r.w; x += 4) {
      __m128i* at = reinterpret_cast<__m128i*>(row + x * 4);
      __m128i px = _mm_loadu_si128(at);
      __m128i lo = blend8(_mm_unpacklo_epi8(px, zero)), hi = blend8(_mm_unpackhi_epi8(px, zero));
      _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < r.w; ++x)
      for (int c = 0; c < 4; ++c) {
        uint8_t& byte = row[x * 4 + c];
        byte = static_cast<uint8_t>(div255(byte * uint32_t{mul[c]}) + add[c]);
      }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

Renderer::Renderer(SDL_Renderer* sdl, Resources& resources) : sdl_(sdl), resources_(resources) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, 0xFFFFFFFF);
  white_ = SDL_CreateTextureFromSurface(sdl_, s);
  SDL_FreeSurface(s);
  resources_.SetReleaseListener([this](SDL_Texture* t) { ForgetSource(t); });
}

Renderer::~Renderer() {
  resources_.SetReleaseListener(nullptr);
  DropUnder();
  DropRegionPictures();
  DropScaledCopies();
  if (white_) SDL_DestroyTexture(white_);
}

void Renderer::SetStyle(const DrawStyle& style) {
  style_ = style;
  windowShown_ = false;  // the ground and bars are in no list of copies
  DropUnder();
  DropRegionPictures();
}

void Renderer::SetRoom(float top, float bottom, Color band) {
  if (top == roomTop_ && bottom == roomBottom_ && band == band_) return;
  roomTop_ = top;
  roomBottom_ = bottom;
  band_ = band;
  windowShown_ = false;  // the room is in no list of copies
  DropUnder();
  DropRegionPictures();
}

bool Renderer::DrawItem::operator==(const DrawItem& o) const {
  return content == o.content && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
         dst.h == o.dst.h && mod == o.mod && angle == o.angle && rotated == o.rotated &&
         flipped == o.flipped;
}

bool Renderer::Draw(Node* root, SDL_Texture* target, float scale, Vec2 offset, bool full) {
  // Each text colour is a texture of its own; a colour tween must not fill memory with them.
  resources_.TrimTextCache(kTextCacheLimit);
  if (software_) BuildScaledCopies();
  resources_.BeginFrame();
  items_.clear();
  scale_ = scale;
  offset_ = offset;
  if (root) DrawNode(*root, Affine{}, 1.f);
  SDL_Rect canvasClip{static_cast<int>(std::floor(offset.x)),
                      static_cast<int>(std::floor(offset.y)),
                      static_cast<int>(std::ceil(kCanvasWidth * scale)),
                      static_cast<int>(std::ceil(kCanvasHeight * scale))};
  canvasW_ = canvasClip.w;
  canvasH_ = canvasClip.h;
  // A window frame draws into the screen's room too (a bar kept at the screen's top).
  bool roomy = target == nullptr && (roomTop_ > 0 || roomBottom_ > 0);
  SDL_Rect screenClip = canvasClip;
  if (roomy) {
    int top = static_cast<int>(std::floor(offset.y - roomTop_ * scale));
    int bottom = static_cast<int>(std::ceil(offset.y + (kCanvasHeight + roomBottom_) * scale));
    screenClip.y = top;
    screenClip.h = bottom - top;
  }
  // What lies under a screen's opaque background, or an opaque veil over the whole screen,
  // shows nowhere: it is neither scaled nor drawn.
  HideCovered(canvasClip, screenClip);
  for (DrawItem& item : items_)
    if (!item.text) Finish(item);
  // Pictures this frame does not draw may go; none of them is in items_.
  if (target == nullptr) resources_.ReleaseOverBudget();

  // A software window keeps its pixels between frames: only the places where the list of
  // copies changed are drawn again (a pressed button, moving balls), not the whole screen.
  bool partial = !full && target == nullptr && software_ && windowShown_;
  if (partial && !ChangedRegions(screenClip, partial)) return false;
  SDL_SetRenderTarget(sdl_, target);
  if (partial) {
    for (const SDL_Rect& region : regions_) {
      size_t first = 0;
      bool covered = Covered(region, first);
      SDL_RenderSetClipRect(sdl_, &region);
      if (!covered && roomy) FillBand(region);
      if (!covered) FillGround();
      if (!covered || !kRegionPictures || !holding_ || !PlayOverRegionPicture(region, first))
        Play(region, first, -1);
    }
  } else {
    const SDL_Rect& region = screenClip;
    // An opaque picture over the whole canvas (a screen's background) hides everything under
    // it: the bars, the ground and the copies before it are not drawn at all.
    size_t first = 0;
    bool covered = Covered(region, first);
    int outW = 0, outH = 0;
    if (target)
      SDL_QueryTexture(target, nullptr, nullptr, &outW, &outH);
    else
      SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    bool bars =
        region.x > 0 || region.y > 0 || region.x + region.w < outW || region.y + region.h < outH;
    if (!covered || bars) {
      SetDrawColor(sdl_, roomy ? band_ : style_.letterBox);
      SDL_RenderClear(sdl_);
    }
    SDL_RenderSetClipRect(sdl_, &region);
    if (!covered) FillGround();
    if (!covered || target || !software_ || !holding_ || !PlayUnder(region, first))
      Play(region, first, -1);
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  if (target == nullptr) {
    presentRegions_ = partial;
    shownItems_.swap(items_);
    windowShown_ = true;
    if (partial) ++partialDraws_;
    ++drawn_;
  }
  return true;
}

void Renderer::Present(SDL_Window* window) {
  // A software window draws into its own surface: sending the whole surface to the screen
  // costs the display server a window's worth of pixels in every frame, however little moved.
  if (software_ && presentRegions_ && window && !regions_.empty()) {
    SDL_RenderFlush(sdl_);
    if (SDL_UpdateWindowSurfaceRects(window, regions_.data(), static_cast<int>(regions_.size())) ==
        0)
      return;
  }
  SDL_RenderPresent(sdl_);
}

void Renderer::FillGround() {
  SDL_FRect canvas{offset_.x, offset_.y, kCanvasWidth * scale_, kCanvasHeight * scale_};
  SetDrawColor(sdl_, style_.ground);
  // Opaque: with blending on, the software renderer blends every pixel of this fill.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(sdl_, &canvas);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::FillBand(const SDL_Rect& region) {
  SetDrawColor(sdl_, band_);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(sdl_, &region);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

bool Renderer::SameItem(size_t i, const DrawItem& o) const {
  return i < items_.size() && items_[i] == o && items_[i].texture == o.texture;
}

bool Renderer::HeldStillValid(const SDL_Rect& region, size_t first) {
  bool valid = under_ && underFirst_ == first && underClip_[0] == region.x &&
               underClip_[1] == region.y && underClip_[2] == region.w && underClip_[3] == region.h;
  if (!valid) return false;
  moving_.assign(items_.size(), 1);
  for (const auto& [i, item] : underItems_) {
    if (!SameItem(i, item)) return false;
    moving_[i] = 0;
  }
  for (size_t i = 0; i < first; ++i) moving_[i] = 0;
  return true;
}

// moving_[i]: the copy is drawn over the cached picture, after it. A held copy must not
// overlap a moving one before it, or drawing it first would change the pixels.
bool Renderer::HeldFits(size_t first) const {
  for (size_t i = first; i < items_.size(); ++i) {
    if (!moving_[i]) continue;
    SDL_Rect ri = Reach(items_[i].dst, items_[i].rotated);
    for (size_t j = i + 1; j < items_.size(); ++j) {
      SDL_Rect rj = Reach(items_[j].dst, items_[j].rotated);
      if (!moving_[j] && SDL_HasIntersection(&ri, &rj)) return false;
    }
  }
  return true;
}

size_t Renderer::MarkFresh(size_t first, std::vector<char>& fresh) const {
  fresh.assign(items_.size(), 0);
  size_t held = 0;
  for (size_t i = first; i < items_.size(); ++i) {
    bool moves = i >= shownItems_.size() || !SameItem(i, shownItems_[i]);
    SDL_Rect r = Reach(items_[i].dst, items_[i].rotated);
    for (size_t k = first; k < i && !moves; ++k) {
      if (!fresh[k]) continue;
      SDL_Rect rk = Reach(items_[k].dst, items_[k].rotated);
      moves = SDL_HasIntersection(&r, &rk);
    }
    fresh[i] = moves;
    held += !moves;
  }
  return held;
}

bool Renderer::RebuildUnder(const SDL_Rect& region, size_t first, size_t held) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  // One window-sized picture beside the scaled copies: a full redraw then costs one copy.
  size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (moving_[first] || held < 2 || bytes > kHeldPictureMaxBytes) {
    DropUnder();
    return false;
  }
  if (under_ && (underW_ != w || underH_ != h)) DropUnder();
  if (!under_) {
    // In the window's own format its copy to the window is a plain copy of rows; another
    // format is converted pixel by pixel in every full frame. It is opaque: no alpha is lost.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(sdl_))
      if (Uint32 own = SDL_GetWindowPixelFormat(window); own != SDL_PIXELFORMAT_UNKNOWN)
        format = own;
    under_ = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!under_) return false;
    SDL_SetTextureBlendMode(under_, SDL_BLENDMODE_NONE);
    underW_ = w;
    underH_ = h;
  }
  if (SDL_SetRenderTarget(sdl_, under_) != 0) {
    DropUnder();
    SDL_SetRenderTarget(sdl_, nullptr);
    return false;
  }
  SDL_RenderSetClipRect(sdl_, &region);
  Play(region, first, 0);
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_RenderSetClipRect(sdl_, &region);
  underItems_.clear();
  for (size_t i = first; i < items_.size(); ++i)
    if (!moving_[i]) underItems_.emplace_back(i, items_[i]);
  underFirst_ = first;
  growSeen_ = 0;
  ++heldRebuilds_;
  underClip_[0] = region.x;
  underClip_[1] = region.y;
  underClip_[2] = region.w;
  underClip_[3] = region.h;
  return true;
}

bool Renderer::PlayUnder(const SDL_Rect& region, size_t first) {
  bool valid = HeldStillValid(region, first);
  // Held: the copies the frame on screen drew as well, unless one overlaps a moving one
  // before it. A cache that holds fewer than that is drawn again.
  std::vector<char> fresh;
  size_t held = MarkFresh(first, fresh);
  if (!valid || !HeldFits(first) || WorthGrowing(held)) {
    moving_.swap(fresh);
    if (!RebuildUnder(region, first, held)) return false;
  }
  SDL_RenderCopy(sdl_, under_, &region, &region);
  Play(region, first, 1);
  ++heldDraws_;
  return true;
}

bool Renderer::WorthGrowing(size_t held) {
  // A copy that moves on every other frame (a pair's spin) stands still in the frames between:
  // taken in then, it would be dropped again at its next step, and the picture drawn anew in
  // every frame. A copy joins it once it has stood still for two frames in a row.
  if (held <= underItems_.size()) {
    growSeen_ = 0;
    return false;
  }
  return ++growSeen_ >= 2;
}

void Renderer::SetHolding(bool on) {
  holding_ = on;
  if (!on) {
    DropUnder();
    DropRegionPictures();
  }
}

size_t Renderer::PictureHolds(const RegionPicture& p, const SDL_Rect& region,
                              const std::vector<size_t>& touching) const {
  size_t n = 0;
  for (const DrawItem& it : p.held) {
    SDL_Rect reach = Reach(it.dst, it.rotated);
    if (!SDL_HasIntersection(&reach, &region)) continue;
    if (n >= touching.size() || !SameCopy(items_[touching[n]], it)) return 0;
    ++n;
  }
  return n;
}

bool Renderer::DrawRegionPicture(RegionPicture& p, const std::vector<size_t>& touching) {
  // The copies as they were at the last redraw, drawn pixel for pixel: shifted by whole pixels,
  // such a copy lands on the same pixels.
  size_t hold = 0;
  while (hold < touching.size() && hold < p.last.size() && items_[touching[hold]].exact &&
         SameCopy(items_[touching[hold]], p.last[hold]))
    ++hold;
  size_t bytes = static_cast<size_t>(p.rect.w) * static_cast<size_t>(p.rect.h) * 4;
  if (hold < 2 || bytes > kRegionPictureMaxBytes ||
      (!p.texture && regionPictureBytes_ + bytes > kRegionPicturesMaxBytes))
    return false;
  if (!p.texture) {
    // The window's own format, as the held picture: copied back as rows, nothing converted.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(sdl_))
      if (Uint32 own = SDL_GetWindowPixelFormat(window); own != SDL_PIXELFORMAT_UNKNOWN)
        format = own;
    p.texture = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, p.rect.w, p.rect.h);
    if (!p.texture) return false;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    regionPictureBytes_ += bytes;
  }
  p.held.clear();
  bool drawn = SDL_SetRenderTarget(sdl_, p.texture) == 0;
  if (drawn) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    for (size_t k = 0; k < hold; ++k) {
      const DrawItem& it = items_[touching[k]];
      CopyItem(
          it,
          SDL_FRect{static_cast<float>(static_cast<int>(it.dst.x) - p.rect.x),
                    static_cast<float>(static_cast<int>(it.dst.y) - p.rect.y), it.dst.w, it.dst.h},
          SDL_Rect{0, 0, p.rect.w, p.rect.h});
      p.held.push_back(it);
    }
  }
  SDL_SetRenderTarget(sdl_, nullptr);
  return drawn;
}

std::vector<size_t> Renderer::Touching(const SDL_Rect& rect, size_t first) const {
  std::vector<size_t> touching;
  for (size_t i = first; i < items_.size(); ++i) {
    SDL_Rect reach = Reach(items_[i].dst, items_[i].rotated);
    if (SDL_HasIntersection(&reach, &rect)) touching.push_back(i);
  }
  return touching;
}

bool Renderer::PlayOverRegionPicture(const SDL_Rect& region, size_t first) {
  if (region.w * region.h < kRegionPictureMinArea) return false;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl_, &outW, &outH);
  if (outW != regionOutW_ || outH != regionOutH_) {
    DropRegionPictures();
    regionOutW_ = outW;
    regionOutH_ = outH;
  }
  std::erase_if(regionPictures_, [&](RegionPicture& p) {
    if (p.lastDrawn + kRegionPictureKeepFrames >= drawn_) return false;
    FreeRegionPicture(p);
    return true;
  });
  auto within = [&](const RegionPicture& p) {
    SDL_Rect both;
    return SDL_IntersectRect(&p.rect, &region, &both) && SDL_RectEquals(&both, &region);
  };
  // The copies that touch the region, in order; the first covers it.
  const std::vector<size_t> touching = Touching(region, first);
  RegionPicture* source = nullptr;
  size_t held = 0;
  for (RegionPicture& p : regionPictures_) {
    if (!p.texture || !within(p)) continue;
    if (size_t n = PictureHolds(p, region, touching); n > held) {
      held = n;
      source = &p;
    }
  }
  if (!source) {
    // The smallest place kept around this one is pictured again, from its copies as they are.
    RegionPicture* around = nullptr;
    for (RegionPicture& p : regionPictures_)
      if (within(p) && (!around || p.rect.w * p.rect.h < around->rect.w * around->rect.h))
        around = &p;
    if (around) {
      std::vector<size_t> all = Touching(around->rect, first);
      if (!around->last.empty() && DrawRegionPicture(*around, all)) {
        source = around;
        held = PictureHolds(*around, region, touching);
      }
      around->last.clear();
      for (size_t i : all) around->last.push_back(items_[i]);
      around->lastDrawn = drawn_;
      SDL_RenderSetClipRect(sdl_, &region);
    } else {
      // Redrawn once: only its place is kept (most places, a moving ball's, are not redrawn
      // again); the second time, what touched it; a picture pays from the third time on. The
      // place kept reaches a little around the region, so that a spinning tile's next places,
      // a few pixels larger or smaller, lie within it, where the same copy still covers it.
      const int margin = std::max(8, std::max(region.w, region.h) / 8);
      SDL_Rect wide{region.x - margin, region.y - margin, region.w + 2 * margin,
                    region.h + 2 * margin};
      size_t wideFirst = 0;
      const SDL_Rect kept = Covered(wide, wideFirst) && wideFirst == first ? wide : region;
      if (static_cast<size_t>(kept.w) * static_cast<size_t>(kept.h) * 4 > kRegionPictureMaxBytes)
        return false;  // too large to picture: the region is played whole
      if (regionPictures_.size() >= kRegionPicturesMax) {
        auto oldest = std::min_element(regionPictures_.begin(), regionPictures_.end(),
                                       [](const RegionPicture& x, const RegionPicture& y) {
                                         return x.lastDrawn < y.lastDrawn;
                                       });
        FreeRegionPicture(*oldest);
        regionPictures_.erase(oldest);
      }
      RegionPicture& p = regionPictures_.emplace_back();
      p.rect = kept;
      p.lastDrawn = drawn_;
      return false;
    }
  }
  if (!source || held == 0) return false;
  source->lastDrawn = drawn_;
  ++regionPictureDraws_;
  SDL_Rect from{region.x - source->rect.x, region.y - source->rect.y, region.w, region.h};
  SDL_RenderCopy(sdl_, source->texture, &from, &region);
  if (held < touching.size()) Play(region, touching[held], -1);
  return true;
}

void Renderer::FreeRegionPicture(RegionPicture& p) {
  if (!p.texture) return;
  SDL_DestroyTexture(p.texture);
  p.texture = nullptr;
  regionPictureBytes_ -= static_cast<size_t>(p.rect.w) * static_cast<size_t>(p.rect.h) * 4;
}

void Renderer::DropRegionPictures() {
  for (RegionPicture& p : regionPictures_) FreeRegionPicture(p);
  regionPictures_.clear();
}

void Renderer::DropUnder() {
  if (under_) SDL_DestroyTexture(under_);
  under_ = nullptr;
  underItems_.clear();
}

void Renderer::Unmatched(std::vector<SDL_Rect>& dirty) const {
  const std::vector<DrawItem>& was = shownItems_;
  const std::vector<DrawItem>& now = items_;
  // How far ahead a copy is looked for: a pair of tiles taken off, a few labels put in.
  constexpr size_t kLookAhead = 24;
  constexpr size_t kNone = static_cast<size_t>(-1);
  auto mark = [&](const DrawItem& it) { dirty.push_back(Reach(it.dst, it.rotated)); };
  size_t i = 0, j = 0;
  while (i < was.size() || j < now.size()) {
    bool bothLeft = i < was.size() && j < now.size();
    if (bothLeft && was[i] == now[j]) {
      ++i;
      ++j;
      continue;
    }
    size_t removed = kNone, added = kNone;
    for (size_t d = 1; bothLeft && d <= kLookAhead; ++d) {
      if (i + d < was.size() && was[i + d] == now[j]) removed = d;
      if (j + d < now.size() && now[j + d] == was[i]) added = d;
      if (removed != kNone || added != kNone) break;
    }
    if (removed != kNone) {
      for (size_t k = 0; k < removed; ++k) mark(was[i + k]);
      i += removed;
    } else if (added != kNone) {
      for (size_t k = 0; k < added; ++k) mark(now[j + k]);
      j += added;
    } else {
      // Changed in place (moved, tinted), or only one list has copies left.
      if (i < was.size()) mark(was[i++]);
      if (j < now.size()) mark(now[j++]);
    }
  }
}

void Renderer::SettleRegions(const SDL_Rect& canvas) {
  auto contains = [](const SDL_Rect& outer, const SDL_Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
           r.y + r.h <= outer.y + outer.h;
  };
  bool changed = true;
  while (changed) {
    changed = false;
    for (size_t a = 0; a < regions_.size(); ++a) {
      for (size_t b = a + 1; b < regions_.size();) {
        if (SDL_HasIntersection(&regions_[a], &regions_[b])) {
          SDL_UnionRect(&regions_[a], &regions_[b], &regions_[a]);
          regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(b));
          changed = true;
        } else {
          ++b;
        }
      }
    }
    for (const DrawItem& it : items_) {
      if (it.exact) continue;
      SDL_Rect reach = Reach(it.dst, it.rotated);
      if (!SDL_IntersectRect(&reach, &canvas, &reach)) continue;
      for (SDL_Rect& region : regions_) {
        if (!SDL_HasIntersection(&reach, &region) || contains(region, reach)) continue;
        SDL_UnionRect(&region, &reach, &region);
        changed = true;
      }
    }
  }
}

bool Renderer::ChangedRegions(const SDL_Rect& canvas, bool& partial) {
  std::vector<SDL_Rect> dirty;
  Unmatched(dirty);
  regions_.clear();
  for (SDL_Rect& r : dirty)
    if (SDL_IntersectRect(&r, &canvas, &r)) regions_.push_back(r);
  if (regions_.empty()) return false;
  SettleRegions(canvas);
  // Past half the canvas a full redraw costs about the same and may copy a held picture.
  int64_t area = 0;
  for (const SDL_Rect& r : regions_) area += static_cast<int64_t>(r.w) * r.h;
  if (area * 2 > static_cast<int64_t>(canvas.w) * canvas.h) partial = false;
  return true;
}

bool Renderer::Covered(const SDL_Rect& clip, size_t& first) const {
  for (size_t i = items_.size(); i-- > 0;) {
    const DrawItem& it = items_[i];
    if (!it.opaque || (it.mod & 0xFF) != 0xFF) continue;
    if (Spans(it.dst, clip)) {
      first = i;
      return true;
    }
  }
  return false;
}

void Renderer::Play(const SDL_Rect& clip, size_t first, int moving) {
  for (size_t i = first; i < items_.size(); ++i) {
    if (moving >= 0 && moving_[i] != moving) continue;
    const DrawItem& it = items_[i];
    SDL_Rect reach = Reach(it.dst, it.rotated);
    if (!SDL_HasIntersection(&reach, &clip)) continue;
    CopyItem(it, SDL_FRect{it.dst.x, it.dst.y, it.dst.w, it.dst.h}, clip);
  }
}

void Renderer::CopyItem(const DrawItem& it, const SDL_FRect& d, const SDL_Rect& clip) {
  SDL_SetTextureColorMod(it.texture, static_cast<Uint8>(it.mod >> 24),
                         static_cast<Uint8>(it.mod >> 16), static_cast<Uint8>(it.mod >> 8));
  SDL_SetTextureAlphaMod(it.texture, static_cast<Uint8>(it.mod));
  if (it.solid) {
    PlayFill(it, d, clip);
    return;
  }
  // Narrower or lower than a pixel (a tile waiting to grow in): SDL truncates the size and
  // draws nothing, but the software renderer would first convert the picture for the copy.
  if (software_ && !it.rotated && (static_cast<int>(d.w) <= 0 || static_cast<int>(d.h) <= 0))
    return;
  // The software renderer's rotating copy goes through scratch surfaces: use it only
  // when something is turned or mirrored.
  if (!it.rotated && !it.flipped)
    SDL_RenderCopyF(sdl_, it.texture, nullptr, &d);
  else
    SDL_RenderCopyExF(sdl_, it.texture, nullptr, &d, it.angle, nullptr,
                      it.flipped ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Renderer::PlayFill(const DrawItem& it, const SDL_FRect& d, const SDL_Rect& clip) {
  if (!it.opaque && BlendIntoWindow(it, d, clip)) return;
  SDL_SetRenderDrawColor(sdl_, static_cast<Uint8>(it.mod >> 24), static_cast<Uint8>(it.mod >> 16),
                         static_cast<Uint8>(it.mod >> 8), static_cast<Uint8>(it.mod));
  // Blending a fill at full alpha gives its colour exactly, but the software renderer blends
  // each pixel: six times the cost of a plain fill, over a whole window for a veil.
  bool plain = it.opaque;
  if (plain) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(sdl_, &d);
  if (plain) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

bool Renderer::BlendIntoWindow(const DrawItem& it, const SDL_FRect& d, const SDL_Rect& clip) {
#ifdef __EMSCRIPTEN__
  // The browser's renderer draws with WebGL: no pixels of its own to blend into.
  (void)it;
  (void)d;
  (void)clip;
  return false;
#else
  // Below this the flush it needs costs more than it saves.
  constexpr int64_t kMinPixels = 64 * 64;
  if (!software_ || SDL_GetRenderTarget(sdl_) != nullptr) return false;
  SDL_Window* window = SDL_RenderGetWindow(sdl_);
  if (!window) return false;
  // The pixels SDL would fill: corner and size truncated, at least one pixel, within the clip.
  SDL_Rect r{static_cast<int>(d.x), static_cast<int>(d.y), std::max(static_cast<int>(d.w), 1),
             std::max(static_cast<int>(d.h), 1)};
  if (!SDL_IntersectRect(&r, &clip, &r)) return true;
  if (static_cast<int64_t>(r.w) * r.h < kMinPixels) return false;
  // What is queued goes under the fill: it is drawn first.
  if (SDL_RenderFlush(sdl_) != 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  return BlendFillSurface(surface, r, it.mod);
#endif
}

void Renderer::DrawNode(const Node& n, const Affine& parentWorld, float parentAlpha) {
  if (!n.activeSelf()) return;
  float alpha = parentAlpha * n.alpha;
  if (alpha <= 0.001f) return;
  Placed p;
  p.world = n.parent() ? parentWorld * n.LocalMatrix() : n.LocalMatrix();
  p.local = n.LocalRect();
  Vec2 centreWorld = p.world.Apply({p.local.x + p.local.w / 2, p.local.y + p.local.h / 2});
  p.worldScale = p.world.ScaleOf();
  p.centre = WorldToScreen(centreWorld) * scale_ + offset_;
  p.angle = -p.world.RotationDegrees();
  p.alpha = alpha;
  if (n.image && n.image->enabled) DrawImage(n, p);
  if (n.text && n.text->enabled && !n.text->text.empty()) DrawText(n, p);
  for (auto& c : n.children()) DrawNode(*c, p.world, alpha);
}

Color Renderer::ImageColor(const Node& n) const {
  Color c = n.image->color;
  if (!n.button) return c;
  if (!n.button->interactable) {
    float k = style_.disabledTint;
    return {c.r * k, c.g * k, c.b * k, c.a * style_.disabledAlpha};
  }
  if (n.button->pressed) {
    float k = style_.pressedTint;
    return {c.r * k, c.g * k, c.b * k, c.a};
  }
  return c;
}

void Renderer::DrawImage(const Node& n, const Placed& p) {
  const Image& im = *n.image;
  Color c = ImageColor(n);
  float w = p.local.w * p.worldScale.x * scale_, h = p.local.h * p.worldScale.y * scale_;
  SDL_Texture* tex = im.sprite ? resources_.Texture(*im.sprite) : white_;
  if (im.sprite && im.preserveAspect && im.sprite->width() > 0 && im.sprite->height() > 0) {
    float k = std::min(w / im.sprite->width(), h / im.sprite->height());
    w = im.sprite->width() * k;
    h = im.sprite->height() * k;
  }
  if (!tex || !(c.a * p.alpha > 0.001f)) return;
  bool plain = !p.world.Flipped() && std::fabs(p.angle) < 0.01f;
  Rect dst{p.centre.x - w / 2, p.centre.y - h / 2, w, h};
  DrawItem item;
  item.texture = tex;
  item.content = im.sprite ? reinterpret_cast<uintptr_t>(im.sprite) : 1;
  item.dst = dst;
  item.mod = Channel(c.r) << 24 | Channel(c.g) << 16 | Channel(c.b) << 8 | Channel(c.a * p.alpha);
  item.angle = p.angle;
  item.rotated = !plain && std::fabs(p.angle) >= 0.01f;
  item.flipped = p.world.Flipped();
  // The software renderer truncates the size as well: a scaled copy is drawn pixel for pixel.
  int iw = static_cast<int>(w), ih = static_cast<int>(h);
  item.scalable = software_ && plain && im.sprite && !im.sprite->placeholder() && iw > 0 &&
                  ih > 0 && (iw != im.sprite->width() || ih != im.sprite->height());
  Emit(item);
}

void Renderer::HideCovered(const SDL_Rect& canvas, const SDL_Rect& screen) {
  for (size_t i = items_.size(); i-- > 1;) {
    const DrawItem& it = items_[i];
    if (it.solid || it.rotated || it.flipped || (it.mod & 0xFF) != 0xFF) continue;
    bool hides = false;
    if (it.texture == white_) {
      hides = Spans(it.dst, screen);  // a veil: the room's band goes under it as well
      // The screen comes back when the veil goes: its pictures keep their scaled copies, or
      // they would be scaled as drawn for a frame or two, a step off in the last bit.
      if (hides)
        for (size_t k = 0; k < i; ++k)
          if (items_[k].scalable)
            ScaledCopy(items_[k].texture, static_cast<int>(items_[k].dst.w),
                       static_cast<int>(items_[k].dst.h));
    } else {
      SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
      SDL_GetTextureBlendMode(it.texture, &blend);
      hides = blend == SDL_BLENDMODE_NONE && it.dst.x == std::floor(it.dst.x) &&
              it.dst.y == std::floor(it.dst.y) && Spans(it.dst, canvas);
    }
    if (hides) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void Renderer::Finish(DrawItem& item) {
  int tw = 0, th = 0;
  if (item.scalable) {
    if (SDL_Texture* copy =
            ScaledCopy(item.texture, static_cast<int>(item.dst.w), static_cast<int>(item.dst.h))) {
      item.texture = copy;
      item.dst.w = std::floor(item.dst.w);
      item.dst.h = std::floor(item.dst.h);
    }
  }
  SDL_QueryTexture(item.texture, nullptr, nullptr, &tw, &th);
  item.solid = item.texture == white_ && !item.rotated && !item.flipped;
  item.exact =
      item.solid || (!item.rotated && !item.flipped && static_cast<int>(item.dst.w) == tw &&
                     static_cast<int>(item.dst.h) == th);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  if (item.exact && !item.solid) SDL_GetTextureBlendMode(item.texture, &blend);
  item.opaque = item.exact && !item.solid && blend == SDL_BLENDMODE_NONE &&
                item.dst.x == std::floor(item.dst.x) && item.dst.y == std::floor(item.dst.y);
  if (item.solid && (item.mod & 0xFF) == 0xFF) item.opaque = true;
}

void Renderer::DrawText(const Node& n, const Placed& p) {
  const Text& t = *n.text;
  int px = static_cast<int>(std::lround(t.fontSize * p.worldScale.y * scale_));
  float boxW = p.local.w * p.worldScale.x * scale_;
  int wrap = static_cast<int>(boxW);
  const auto* tt = resources_.GetText(t.text, px, t.bold, std::max(8, wrap), Rgba(t.color));
  if (!tt) return;
  float w = static_cast<float>(tt->width), h = static_cast<float>(tt->height);
  float x = t.align == HAlign::kLeft    ? p.centre.x - boxW / 2
            : t.align == HAlign::kRight ? p.centre.x + boxW / 2 - w
                                        : p.centre.x - w / 2;
  Rect dst{x, p.centre.y - h / 2, w, h};
  // The text's own colour and alpha are in the texture; only fades modulate it.
  Uint8 fade = static_cast<Uint8>(std::clamp(p.alpha, 0.f, 1.f) * 255);
  uint64_t key = std::hash<std::string>{}(t.text);
  key = Mix(Mix(Mix(key, static_cast<uint64_t>(px)), static_cast<uint64_t>(wrap)), t.bold);
  if (t.outline.a > 0) {
    uint32_t shadow = Rgba(t.outline);
    if (const auto* st = resources_.GetText(t.text, px, t.bold, std::max(8, wrap), shadow)) {
      Rect below = dst;
      below.y += std::max(1.f, 3 * scale_);
      EmitText(st->texture, Mix(key, shadow), below, fade, p.angle);
    }
  }
  EmitText(tt->texture, Mix(key, Rgba(t.color)), dst, fade, p.angle);
}

void Renderer::EmitText(SDL_Texture* texture, uint64_t content, const Rect& dst, uint8_t fade,
                        float angle) {
  DrawItem item;
  item.texture = texture;
  item.content = content | 1ull << 63;  // never a sprite's address
  item.dst = dst;
  item.mod = 0xFFFFFF00u | fade;
  item.angle = angle;
  item.rotated = std::fabs(angle) >= 0.01f;
  item.exact = !item.rotated;
  item.text = true;
  Emit(item);
}

SDL_Texture* Renderer::ScaledCopy(SDL_Texture* source, int w, int h) {
  if (static_cast<size_t>(w) * h * 4 > kScaledCopyMaxBytes) return nullptr;
  ScaledKey key{source, w, h};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastDrawn = drawn_;
    return it->second.texture;
  }
  uint64_t& asked = asked_[key];
  if (asked == drawn_) toScale_.push_back(key);  // asked in the frame before as well
  asked = drawn_ + 1;
  return nullptr;
}

void Renderer::BuildScaledCopies() {
  std::erase_if(asked_, [&](const auto& a) { return a.second < drawn_; });
  bool crowded = scaledBytes_ > kScaledIdleBytes;
  std::erase_if(scaled_, [&](auto& e) {
    uint64_t keep = crowded ? 1 : kScaledKeepFrames;  // drawn_ counts the frame just shown
    if (e.second.lastDrawn + keep >= drawn_) return false;
    scaledBytes_ -= static_cast<size_t>(e.first.w) * e.first.h * 4;
    SDL_DestroyTexture(e.second.texture);
    return true;
  });
  if (toScale_.empty()) return;
  // A screen's background first: scaled in every frame, it costs more than all the small art
  // together, and no changed place can be redrawn alone while it is. Then small art: it is
  // drawn many times a frame and its copies are cheap to keep.
  auto background = [this](const ScaledKey& k) {
    return k.w >= canvasW_ && k.h >= canvasH_ &&
           static_cast<size_t>(k.w) * k.h * 4 <= kBackgroundFirstMaxBytes;
  };
  std::sort(toScale_.begin(), toScale_.end(), [&](const ScaledKey& a, const ScaledKey& b) {
    if (background(a) != background(b)) return background(a);
    return a.w * a.h < b.w * b.h;
  });
  for (const ScaledKey& k : toScale_) {
    size_t bytes = static_cast<size_t>(k.w) * k.h * 4;
    // The small art makes room for a background; it is scaled again as room allows.
    if (background(k) && scaledBytes_ + bytes > kScaledBytesLimit &&
        BackgroundBytes() + bytes <= kScaledBytesLimit)
      DropSmallCopies();
    if (scaledBytes_ + bytes > kScaledBytesLimit) continue;  // a smaller one may fit
    // An opaque picture keeps its format, the window's: drawn, its copy is a plain copy of
    // rows instead of a conversion of every pixel.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888, own = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_QueryTexture(k.source, &own, nullptr, nullptr, nullptr) == 0 &&
        own == SDL_PIXELFORMAT_RGB888)
      format = own;
    SDL_Texture* t = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, k.w, k.h);
    if (!t || SDL_SetRenderTarget(sdl_, t) != 0) {
      if (t) SDL_DestroyTexture(t);
      break;
    }
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    // Copy the pixels, alpha included, through the same linear scaling the frame would use.
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(k.source, &blend);
    SDL_GetTextureColorMod(k.source, &r, &g, &b);
    SDL_GetTextureAlphaMod(k.source, &a);
    SDL_SetTextureBlendMode(k.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(k.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(k.source, 255);
    SDL_RenderCopy(sdl_, k.source, nullptr, nullptr);
    SDL_SetTextureBlendMode(k.source, blend);
    SDL_SetTextureColorMod(k.source, r, g, b);
    SDL_SetTextureAlphaMod(k.source, a);
    SDL_SetTextureBlendMode(t, blend);
    scaled_[k] = {t, drawn_};
    scaledBytes_ += bytes;
  }
  toScale_.clear();
  SDL_SetRenderTarget(sdl_, nullptr);
}

void Renderer::ForgetSource(SDL_Texture* source) {
  DropUnder();  // it may hold the released picture's pixels under a reused address
  DropRegionPictures();
  // A new texture may be given a released one's address: no copy may outlive its source.
  std::erase_if(scaled_, [&](auto& e) {
    if (e.first.source != source) return false;
    scaledBytes_ -= static_cast<size_t>(e.first.w) * e.first.h * 4;
    SDL_DestroyTexture(e.second.texture);
    return true;
  });
  std::erase_if(asked_, [&](const auto& a) { return a.first.source == source; });
  std::erase_if(toScale_, [&](const ScaledKey& k) { return k.source == source; });
}

size_t Renderer::BackgroundBytes() const {
  size_t bytes = 0;
  for (const auto& [k, e] : scaled_)
    if (k.w >= canvasW_ && k.h >= canvasH_) bytes += static_cast<size_t>(k.w) * k.h * 4;
  return bytes;
}

void Renderer::DropSmallCopies() {
  std::erase_if(scaled_, [&](auto& e) {
    if (e.first.w >= canvasW_ && e.first.h >= canvasH_) return false;
    scaledBytes_ -= static_cast<size_t>(e.first.w) * e.first.h * 4;
    SDL_DestroyTexture(e.second.texture);
    return true;
  });
}

void Renderer::DropScaledCopies() {
  for (auto& [k, e] : scaled_) SDL_DestroyTexture(e.texture);
  scaled_.clear();
  asked_.clear();
  toScale_.clear();
  scaledBytes_ = 0;
}

}  // namespace plat
