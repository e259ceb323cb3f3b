// Pictures decoded side by side before a frame: the same textures, sizes, budget and log lines
// as decoding each one when it is first drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/resources.h"
#include "platform/tests/support.h"

namespace {
using ptest::LogCapture;

// A renderer drawing into a surface of its own, where a texture's pixels can be read back.
struct Canvas {
  static constexpr int kSide = 64;
  Canvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  Canvas(const Canvas&) = delete;
  // The texture drawn at its own size over black.
  std::vector<Uint32> PixelsOf(SDL_Texture* t) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    SDL_Rect dst{0, 0, std::min(w, kSide), std::min(h, kSide)};
    SDL_RenderCopy(renderer, t, nullptr, &dst);
    const auto* p = static_cast<const Uint32*>(surface->pixels);
    return {p, p + kSide * kSide};
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// A folder of pictures the way a player's may hold them: good ones in each form the game reads,
// and files that cannot be used for each reason there is.
class PredecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "UI");
    Save("UI/rgba", 40, 24, SDL_PIXELFORMAT_RGBA32, [](SDL_Surface* s) {
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 90, 128));
      SDL_Rect corner{0, 0, 10, 6};
      SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 10, 250, 40, 255));
    });
    // Opaque art is kept as 24-bit PNG, which takes the widening path.
    Save("UI/rgb", 30, 20, SDL_PIXELFORMAT_RGB24, [](SDL_Surface* s) {
      SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 20, 120, 220));
      SDL_Rect band{0, 8, 30, 4};
      SDL_FillRect(s, &band, SDL_MapRGB(s->format, 250, 250, 0));
    });
    {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
      ASSERT_NE(s, nullptr);
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90, 90, 90, 255));
      ASSERT_EQ(IMG_SaveJPG(s, (dir / "UI/photo.jpg").c_str(), 90), 0);
      SDL_FreeSurface(s);
    }
    // An intact header and a body cut short: the size is read, the pixels are not there.
    {
      std::ifstream whole(dir / "UI/rgba.png", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(whole)), {});
      std::ofstream cut(dir / "UI/cut.png", std::ios::binary);
      cut.write(bytes.data(), 40);
    }
    std::ofstream(dir / "UI/words.png") << "not a picture at all";
  }

  void Save(const std::string& name, int w, int h, Uint32 format, void (*paint)(SDL_Surface*)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    ASSERT_NE(s, nullptr);
    paint(s);
    ASSERT_EQ(IMG_SavePNG(s, (dir / (name + ".png")).c_str()), 0);
    SDL_FreeSurface(s);
  }

  std::vector<const plat::Sprite*> Sprites(plat::Resources& res,
                                           const std::vector<std::string>& paths) {
    std::vector<const plat::Sprite*> out;
    for (const std::string& p : paths) out.push_back(res.GetSprite(p));
    return out;
  }

  ptest::TempDir dir;
  Canvas canvas;
};

TEST_F(PredecodeTest, GivesWhatDecodingEachOnItsFirstDrawGives) {
  ASSERT_NE(canvas.renderer, nullptr);
  const std::vector<std::string> paths = {"UI/rgba",  "UI/rgb",  "UI/photo", "UI/cut",
                                          "UI/words", "UI/none", "UI/rgba",  "UI/rgb"};
  LogCapture drawnLogs;
  plat::Resources drawn(canvas.renderer, dir.path());
  for (const plat::Sprite* sp : Sprites(drawn, paths)) drawn.Texture(*sp);
  // Files that cannot be used are all named; which comes first may differ.
  auto sorted = [](std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  std::vector<std::string> oneByOne = sorted(drawnLogs.lines);
  ASSERT_EQ(oneByOne.size(), 3u) << drawnLogs.All();

  LogCapture earlyLogs;
  plat::Resources early(canvas.renderer, dir.path());
  early.Predecode(Sprites(early, paths));
  size_t afterPredecode = early.decodedBytes();
  EXPECT_EQ(sorted(earlyLogs.lines), oneByOne) << "the same lines, once each";

  struct Row {
    const char* path;
    bool placeholder;
  };
  for (const Row& row : {Row{"UI/rgba", false}, Row{"UI/rgb", false}, Row{"UI/photo", false},
                         Row{"UI/cut", true}, Row{"UI/words", true}, Row{"UI/none", true}}) {
    const plat::Sprite* a = drawn.GetSprite(row.path);
    const plat::Sprite* b = early.GetSprite(row.path);
    EXPECT_TRUE(b->decoded) << row.path << ": decoded before any draw";
    EXPECT_EQ(b->placeholder(), row.placeholder) << row.path;
    EXPECT_EQ(b->width(), a->width()) << row.path;
    EXPECT_EQ(b->height(), a->height()) << row.path;
    EXPECT_EQ(b->bytes, a->bytes) << row.path;
    SDL_Texture* bt = early.Texture(*b);
    ASSERT_NE(bt, nullptr) << row.path;
    EXPECT_EQ(canvas.PixelsOf(bt), canvas.PixelsOf(drawn.Texture(*a))) << row.path;
  }
  EXPECT_EQ(early.decodedBytes(), drawn.decodedBytes());
  EXPECT_EQ(early.decodedBytes(), afterPredecode) << "drawing decoded nothing again";
  EXPECT_EQ(sorted(earlyLogs.lines), oneByOne) << "drawing logged nothing more";
}

// Decoding a screen's pictures ahead makes room as decoding them on the first draw does: the
// least recently drawn go first, and none of the pictures that are coming.
TEST_F(PredecodeTest, MakesRoomInTheBudgetAsDrawingOneByOneDoes) {
  ASSERT_NE(canvas.renderer, nullptr);
  const size_t rgba = 40 * 24 * 4, rgb = 30 * 20 * 4;
  for (const char* copy : {"UI/a", "UI/b", "UI/c"})
    std::filesystem::copy_file(dir / "UI/rgba.png", dir / (std::string(copy) + ".png"));
  auto run = [&](bool ahead) {
    plat::Resources res(canvas.renderer, dir.path());
    res.SetPictureBudget(3 * rgba + rgb);
    int released = 0;
    res.SetReleaseListener([&](SDL_Texture*) { ++released; });
    // Screens drawn one after another, the oldest first; the next one draws the oldest picture
    // again, with two that are new.
    for (const char* p : {"UI/rgb", "UI/a", "UI/b", "UI/c"}) {
      res.Texture(*res.GetSprite(p));
      res.BeginFrame();
    }
    std::vector<const plat::Sprite*> next = Sprites(res, {"UI/rgb", "UI/rgba", "UI/photo"});
    if (ahead) res.Predecode(next);
    for (const plat::Sprite* sp : next) res.Texture(*sp);
    std::string decoded;
    for (const char* p : {"UI/a", "UI/b", "UI/c", "UI/rgb", "UI/rgba", "UI/photo"})
      if (res.GetSprite(p)->decoded) decoded += std::string(p) + " ";
    return decoded + std::to_string(res.decodedBytes()) + " bytes, " + std::to_string(released) +
           " released";
  };
  std::string oneByOne = run(false);
  EXPECT_EQ(run(true), oneByOne);
  EXPECT_EQ(oneByOne, "UI/c UI/rgb UI/rgba UI/photo " +
                          std::to_string(rgba * 2 + rgb + 16 * 16 * 4) + " bytes, 2 released")
      << "the two least recently drawn went, the one drawn again stayed";
}

TEST(ForEachAtOnce, CallsEveryIndexExactlyOnceOnAFewThreads) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{2}, plat::kMostDecodingThreads,
                       plat::kMostDecodingThreads + 1, size_t{200}}) {
    std::unique_ptr<std::atomic<int>[]> calls(new std::atomic<int>[count + 1]);
    for (size_t i = 0; i <= count; ++i) calls[i] = 0;
    std::mutex m;
    std::set<std::thread::id> threads;
    plat::ForEachAtOnce(count, [&](size_t i) {
      ++calls[std::min(i, count)];
      std::lock_guard lock(m);
      threads.insert(std::this_thread::get_id());
    });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i], 1) << "index " << i << " of " << count;
    EXPECT_EQ(calls[count], 0) << "nothing past the end, count " << count;
    EXPECT_LE(threads.size(), std::min(count, plat::kMostDecodingThreads)) << "count " << count;
  }
}

}  // namespace
