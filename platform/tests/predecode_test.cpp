// Pictures decoded side by side before a frame, and the first screen prepared while the window
// opens: the same textures, sizes, budget and log lines as making each one when it is first
// drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/tests/support.h"
#include "platform/ui.h"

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
    // The game's backgrounds are opaque PNGs with a palette: they decode as 8-bit pixels.
    Save("UI/palette", 36, 64, SDL_PIXELFORMAT_INDEX8, [](SDL_Surface* s) {
      const SDL_Color colours[] = {{250, 240, 200, 255}, {30, 60, 90, 255}, {200, 10, 10, 255}};
      SDL_SetPaletteColors(s->format->palette, colours, 0, 3);
      SDL_FillRect(s, nullptr, 0);
      SDL_Rect stripe{5, 0, 7, 64}, dot{20, 30, 3, 3};
      SDL_FillRect(s, &stripe, 1);
      SDL_FillRect(s, &dot, 2);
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
    std::filesystem::copy(FIFTY_SOURCE_ASSETS "/Fonts", dir / "Fonts");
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
  const std::vector<std::string> paths = {"UI/rgba", "UI/rgb",    "UI/palette", "UI/photo",
                                          "UI/cut",  "UI/words",  "UI/none",    "UI/rgba",
                                          "UI/rgb",  "UI/palette"};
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
  for (const Row& row :
       {Row{"UI/rgba", false}, Row{"UI/rgb", false}, Row{"UI/palette", false},
        Row{"UI/photo", false}, Row{"UI/cut", true}, Row{"UI/words", true}, Row{"UI/none", true}}) {
    const plat::Sprite* a = drawn.GetSprite(row.path);
    const plat::Sprite* b = early.GetSprite(row.path);
    EXPECT_TRUE(b->decoded) << row.path << ": decoded before any draw";
    EXPECT_EQ(b->placeholder(), row.placeholder) << row.path;
    EXPECT_EQ(b->width(), a->width()) << row.path;
    EXPECT_EQ(b->height(), a->height()) << row.path;
    EXPECT_EQ(b->bytes, a->bytes) << row.path;
    SDL_Texture* bt = early.Texture(*b);
    ASSERT_NE(bt, nullptr) << row.path;
    SDL_Texture* at = drawn.Texture(*a);
    EXPECT_EQ(canvas.PixelsOf(bt), canvas.PixelsOf(at)) << row.path;
    // Drawn over black, opaque pixels look the same blended or not: the textures must agree.
    Uint32 formatA = 0, formatB = 0;
    SDL_BlendMode blendA = SDL_BLENDMODE_INVALID, blendB = SDL_BLENDMODE_INVALID;
    SDL_QueryTexture(at, &formatA, nullptr, nullptr, nullptr);
    SDL_QueryTexture(bt, &formatB, nullptr, nullptr, nullptr);
    SDL_GetTextureBlendMode(at, &blendA);
    SDL_GetTextureBlendMode(bt, &blendB);
    EXPECT_EQ(SDL_GetPixelFormatName(formatB), std::string(SDL_GetPixelFormatName(formatA)))
        << row.path;
    EXPECT_EQ(blendB, blendA) << row.path;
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

// What a list may hold, line by line: a line the game would not write is dropped, alone.
TEST(FirstDrawsList, KeepsEachWellFormedLineAndDropsEveryOther) {
  using plat::TextKey;
  struct Row {
    const char* label;
    std::string line;
    std::vector<std::string> pictures;
    std::vector<TextKey> texts;
  };
  const std::vector<Row> rows = {
      {"a picture", "picture UI/bg_home", {"UI/bg_home"}, {}},
      {"a picture in a deeper folder", "picture Levels/4rs/4rs3", {"Levels/4rs/4rs3"}, {}},
      {"a picture above the assets", "picture ../../etc/passwd", {}, {}},
      {"a picture climbing out midway", "picture UI/../../secret", {}, {}},
      {"an absolute picture path", "picture /etc/passwd", {}, {}},
      {"a picture name with a space", "picture UI/a b", {}, {}},
      {"a picture without a name", "picture ", {}, {}},
      {"a text", "text 45 1 270 ffffffff Play", {}, {TextKey{"Play", 45, true, 270, 0xFFFFFFFF}}},
      {"a regular text with spaces",
       "text 20 0 0 0000003f More puzzles",
       {},
       {TextKey{"More puzzles", 20, false, 0, 0x3F}}},
      {"an escaped line break and backslash",
       "text 30 1 480 11223344 two\\nlines \\\\ one",
       {},
       {TextKey{"two\nlines \\ one", 30, true, 480, 0x11223344}}},
      {"no pixels", "text 0 1 270 ffffffff Play", {}, {}},
      {"more pixels than the game draws", "text 513 1 270 ffffffff Play", {}, {}},
      {"a weight that is neither", "text 45 2 270 ffffffff Play", {}, {}},
      {"a negative wrap", "text 45 1 -5 ffffffff Play", {}, {}},
      {"a wrap wider than the game draws", "text 45 1 5000 ffffffff Play", {}, {}},
      {"a colour that is no number", "text 45 1 270 zzzzzzzz Play", {}, {}},
      {"no words", "text 45 1 270 ffffffff ", {}, {}},
      {"an unknown escape", "text 45 1 270 ffffffff a\\tb", {}, {}},
      {"a control character", "text 45 1 270 ffffffff a\tb", {}, {}},
      {"a line of another kind", "sound UI/click", {}, {}},
      {"words too long", "text 45 1 270 ffffffff " + std::string(600, 'w'), {}, {}},
  };
  for (const Row& row : rows) {
    plat::FirstDraws d = plat::FirstDraws::FromText(row.line + "\n");
    EXPECT_EQ(d.pictures, row.pictures) << row.label;
    EXPECT_EQ(d.texts, row.texts) << row.label;
    // Beside good lines it spoils none of them.
    plat::FirstDraws mixed =
        plat::FirstDraws::FromText("picture UI/a\n" + row.line + "\ntext 9 0 8 000000ff z\n");
    EXPECT_EQ(mixed.pictures.size(), row.pictures.size() + 1) << row.label;
    EXPECT_EQ(mixed.texts.size(), row.texts.size() + 1) << row.label;
  }
}

TEST(FirstDrawsList, ReadsBackWhatItWroteWithinItsBounds) {
  plat::FirstDraws d;
  d.pictures = {"UI/bg_home", "UI/logo"};
  d.texts = {{"Play", 45, true, 270, 0xFFFFFFFF},
             {"two\nlines\\", 29, false, 330, 0x00000059},
             {"Play", 45, true, 270, 0x0000003F}};
  EXPECT_EQ(plat::FirstDraws::FromText(d.ToText()), d) << d.ToText();

  std::string text = d.ToText();
  // The last line, cut short where the file ends, is not read.
  plat::FirstDraws cut = plat::FirstDraws::FromText(text.substr(0, text.size() - 3));
  EXPECT_EQ(cut.texts.size(), 2u);
  // Repeated lines count once, and no list grows past its bound however long the file.
  std::string many;
  for (size_t i = 0; i < 3 * plat::kMostFirstDraws; ++i)
    many += "picture UI/p" + std::to_string(i % (2 * plat::kMostFirstDraws)) + "\n";
  plat::FirstDraws bounded = plat::FirstDraws::FromText(many);
  EXPECT_EQ(bounded.pictures.size(), plat::kMostFirstDraws);
  EXPECT_EQ(bounded.pictures[1], "UI/p1");
  std::string huge = std::string(plat::kMostFirstDrawsBytes, '#') + "\npicture UI/late\n";
  EXPECT_TRUE(plat::FirstDraws::FromText(huge).pictures.empty()) << "only the first 64 KB is read";
}

// Prepared ahead or made on the first ask, the textures are the same and so is what the log
// says; what was prepared is what is drawn, even when the file changed since.
TEST_F(PredecodeTest, PreparedPicturesAndTextsAreThoseMadeOnTheFirstAsk) {
  ASSERT_NE(canvas.renderer, nullptr);
  plat::FirstDraws list;
  list.pictures = {"UI/rgba", "UI/rgb", "UI/palette", "UI/photo", "UI/cut", "UI/words", "UI/none"};
  const std::vector<plat::TextKey> texts = {
      {"Play", 20, true, 60, 0xFFFFFFFF},
      {"Play", 20, true, 60, 0x0000003F},
      {"two words", 12, false, 30, 0x102030FF},
      {"far too wide for one line, far too wide for one line", 200, false, 0, 0xFFFFFFFF},
  };
  list.texts = texts;
  // As the engine does before it prepares anything.
  ASSERT_EQ(TTF_Init(), 0);
  struct Quit {
    ~Quit() { TTF_Quit(); }
  } quit;
  plat::PreparedDraws prepared = plat::PrepareDraws(dir.path(), list);
  EXPECT_EQ(prepared.pictures.size(), 4u) << "only the pictures that decoded";
  EXPECT_EQ(prepared.texts.size(), 3u) << "only the texts the screen can show";

  auto ask = [&](plat::Resources& res, std::vector<std::vector<Uint32>>& pixels) {
    for (const std::string& p : list.pictures)
      pixels.push_back(canvas.PixelsOf(res.Texture(*res.GetSprite(p))));
    for (const auto& [text, px, bold, wrap, rgba] : texts) {
      const plat::Resources::TextTexture* t = res.GetText(text, px, bold, wrap, rgba);
      pixels.push_back(t ? canvas.PixelsOf(t->texture) : std::vector<Uint32>{});
    }
  };
  LogCapture onAskLogs;
  std::vector<std::vector<Uint32>> onAsk;
  {
    plat::Resources res(canvas.renderer, dir.path());
    ask(res, onAsk);
  }
  std::vector<std::string> onAskLines = onAskLogs.lines;
  ASSERT_EQ(onAskLines.size(), 4u) << onAskLogs.All();

  // Painted over after it was prepared: the prepared pixels are the ones drawn.
  Save("UI/rgba", 40, 24, SDL_PIXELFORMAT_RGBA32,
       [](SDL_Surface* s) { SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255)); });
  LogCapture preparedLogs;
  std::vector<std::vector<Uint32>> fromPrepared;
  plat::Resources res(canvas.renderer, dir.path());
  res.Adopt(std::move(prepared));
  ask(res, fromPrepared);
  ASSERT_EQ(fromPrepared.size(), onAsk.size());
  for (size_t i = 0; i < onAsk.size(); ++i) EXPECT_EQ(fromPrepared[i], onAsk[i]) << "item " << i;
  EXPECT_EQ(preparedLogs.lines, onAskLines);
  plat::Resources fresh(canvas.renderer, dir.path());
  EXPECT_NE(canvas.PixelsOf(fresh.Texture(*fresh.GetSprite("UI/rgba"))), onAsk[0])
      << "the picture did change on disk";
}

// A player's start keeps what it drew first in the data folder, and the next start draws the
// same pixels and logs the same lines whatever it finds there.
TEST_F(PredecodeTest, AStartDrawsTheSameWhateverTheListOfTheLastOneSays) {
  ptest::TempDir data;
  const std::string file = data / plat::kFirstDrawsFile;
  auto start = [&](bool prepare, std::vector<uint32_t>& pixels) {
    plat::EngineConfig cfg = ptest::TestConfig();
    cfg.headless = false;  // a window of SDL's dummy driver, as the tests run
    cfg.memorySettings = false;
    cfg.dataDir = data.path();
    cfg.assetsDir = dir.path();
    cfg.prepareFirstScreen = prepare;
    std::unique_ptr<plat::Engine> engine = plat::Engine::Start(cfg);
    if (!engine) return false;
    plat::Resources& res = engine->resources();
    plat::Node* root = engine->scene().root();
    plat::AddImage(root, "back", res.GetSprite("UI/rgb"), {0, 0}, {720, 1280});
    plat::AddImage(root, "card", res.GetSprite("UI/rgba"), {0, 100}, {400, 240});
    plat::AddImage(root, "panel", res.GetSprite("UI/palette"), {-200, -200}, {180, 320});
    plat::AddImage(root, "gone", res.GetSprite("UI/none"), {0, -300}, {64, 64});
    plat::AddImage(root, "hidden", res.GetSprite("UI/photo"), {0, 300}, {64, 64})->SetActive(false);
    plat::AddLabel(root, "title", "Fifty little puzzles", 40, {0, 400}, {600, 80});
    engine->RunOneFrame(plat::kFixedStep);
    int w = 0, h = 0;
    pixels = engine->WindowPixels(w, h);
    return !pixels.empty();
  };
  LogCapture referenceLogs;
  std::vector<uint32_t> reference;
  ASSERT_TRUE(start(false, reference));
  std::vector<std::string> referenceLines = referenceLogs.lines;
  EXPECT_FALSE(std::filesystem::exists(file)) << "kept only when asked for";
  ASSERT_TRUE(start(true, reference));
  std::string kept;
  {
    std::ifstream in(file);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  plat::FirstDraws list = plat::FirstDraws::FromText(kept);
  EXPECT_EQ(list.pictures, (std::vector<std::string>{"UI/rgb", "UI/rgba", "UI/palette"}))
      << "what the first frame drew, not what it hid or could not find: " << kept;
  EXPECT_EQ(list.texts.size(), 1u) << kept;

  struct Row {
    const char* label;
    std::function<void()> put;
  };
  const Row rows[] = {
      {"the list the last start kept", [] {}},
      {"no list", [&] { std::filesystem::remove(file); }},
      {"another screen's list",
       [&] {
         std::ofstream(file) << "picture UI/photo\npicture UI/cut\npicture UI/none\n"
                                "text 40 1 300 ffffffff Other words\n";
       }},
      {"a list with only the first picture",
       [&] { std::ofstream(file) << "picture UI/rgb\ntext 40 1 300 ffffffff Other words\n"; }},
      {"bytes that are no list", [&] { std::ofstream(file) << std::string(5000, '\x01'); }},
      {"a pipe",
       [&] {
         std::filesystem::remove(file);
         ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
       }},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(start(true, reference)) << "the list of the first start";
    row.put();
    LogCapture logs;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(start(true, pixels)) << row.label;
    EXPECT_TRUE(pixels == reference) << row.label << ": the same pixels";
    EXPECT_EQ(logs.lines, referenceLines) << row.label;
    std::ifstream in(file);
    std::string after((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(after, kept) << row.label << ": the list of what was drawn replaces it";
  }
}

// A window's pixels are faulted in on a thread of its own from the start on: whatever the
// engine does first (a frame, a read of the pixels, a screenshot, or its end) waits for it.
TEST_F(PredecodeTest, AWindowStartIsReadyForWhateverComesFirst) {
  ptest::TempDir data;
  struct Row {
    const char* label;
    std::function<bool(plat::Engine&)> first;
  };
  const Row rows[] = {
      {"a frame",
       [](plat::Engine& e) {
         e.RunOneFrame(plat::kFixedStep);
         return e.drawn() == 1;
       }},
      {"a read of the window's pixels",
       [](plat::Engine& e) {
         int w = 0, h = 0;
         std::vector<uint32_t> pixels = e.WindowPixels(w, h);
         return w > 0 && h > 0 && pixels.size() == static_cast<size_t>(w) * static_cast<size_t>(h);
       }},
      {"a screenshot", [&](plat::Engine& e) { return e.Screenshot(data / "first.png"); }},
      {"the end", [](plat::Engine&) { return true; }},
  };
  for (const Row& row : rows) {
    plat::EngineConfig cfg = ptest::TestConfig();
    cfg.headless = false;  // a window of SDL's dummy driver, as the tests run
    cfg.assetsDir = dir.path();
    std::unique_ptr<plat::Engine> engine = plat::Engine::Start(cfg);
    ASSERT_TRUE(engine) << row.label;
    plat::AddImage(engine->scene().root(), "back", engine->resources().GetSprite("UI/rgb"), {0, 0},
                   {720, 1280});
    EXPECT_TRUE(row.first(*engine)) << row.label;
    engine.reset();  // joins whatever thread is left
  }
}

}  // namespace
