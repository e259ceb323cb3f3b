// The sound output opens its device only to play and closes it when nothing has played for a
// while, so a still game keeps no audio thread awake.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/tests/support.h"

namespace {
using plat::Audio;
using ptest::LogCapture;
using ptest::TempDir;

// A short 16-bit mono tone; dataBytes, when given, is what the header claims instead.
std::string WriteClip(const TempDir& dir, int samples, const std::string& name = "tone.wav",
                      uint32_t dataBytes = 0) {
  std::string path = dir / name;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(88200);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes ? dataBytes : samples * 2);
  for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 3000 : -3000));
  return path;
}

// Waits for the output's own thread, up to a generous bound.
bool Eventually(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  }
  void TearDown() override { SDL_Quit(); }
  TempDir dir;
};

TEST_F(AudioTest, OpensOnlyToPlayAndClosesWhenIdle) {
  Audio audio(false, 0.2);
  const plat::Clip* clip = audio.Load(WriteClip(dir, 2000));
  EXPECT_FALSE(audio.deviceOpen()) << "nothing has played yet";
  audio.Play(clip, 1);
  ASSERT_TRUE(Eventually([&] { return audio.clipsStarted() == 1; }));
  ASSERT_TRUE(Eventually([&] { return !audio.deviceOpen(); })) << "closed once idle";
  // The next play opens it again and is heard from its start.
  audio.Play(clip, 0.5f);
  audio.Play(clip, 0.5f);
  ASSERT_TRUE(Eventually([&] { return audio.clipsStarted() == 3; }));
  EXPECT_EQ(audio.playsRequested(), 3);
}

TEST_F(AudioTest, SwitchedOffOrPausedPlaysNothing) {
  Audio audio(false, 0.2);
  const plat::Clip* clip = audio.Load(WriteClip(dir, 2000));
  audio.SetEnabled(false);
  audio.Play(clip, 1);
  audio.SetEnabled(true);
  audio.SetPaused(true);
  audio.Play(clip, 1);
  audio.SetPaused(false);
  audio.Play(clip, 1);
  ASSERT_TRUE(Eventually([&] { return audio.clipsStarted() == 1; }));
  EXPECT_EQ(audio.playsRequested(), 2) << "a switched-off output does not count the play";
}

TEST_F(AudioTest, ASilentOutputNeverOpens) {
  Audio audio(true);
  audio.Play(audio.Load(WriteClip(dir, 100)), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(audio.deviceOpen());
  EXPECT_EQ(audio.clipsStarted(), 0);
}

// A clip that cannot be used fails at its first play, says so once and stays silent; the
// plays after it neither reopen the file nor log again, and good clips play on.
TEST_F(AudioTest, AClipThatCannotBeUsedFailsOnceAndStaysSilent) {
  {
    std::ofstream(dir / "damaged.wav") << "RIFF and then nothing a sound is made of";
    std::ofstream(dir / "other.wav", std::ios::binary) << "OggS pretending to be a sound";
  }
  WriteClip(dir, 100, "endless.wav", 0x7FFFFFF0u);  // claims hours of samples
  struct Case {
    const char* label;
    std::string file;
    const char* why;
  };
  for (const Case& c : {Case{"missing", dir / "missing.wav", "missing.wav"},
                        Case{"damaged", dir / "damaged.wav", "damaged.wav"},
                        Case{"not a WAV", dir / "other.wav", "not a WAV"},
                        Case{"too long", dir / "endless.wav", "longer than"}}) {
    LogCapture logs;
    Audio audio(false, 5);
    const plat::Clip* bad = audio.Load(c.file);
    const plat::Clip* good = audio.Load(WriteClip(dir, 200));
    for (int i = 0; i < 26; ++i) audio.Play(bad, 1);
    audio.Play(good, 1);
    // Plays run in order on the output's thread: once the good one started, all bad ones ran.
    ASSERT_TRUE(Eventually([&] { return audio.clipsStarted() == 1; })) << c.label;
    for (int i = 0; i < 5; ++i) audio.Play(bad, 1);
    audio.Play(good, 1);
    ASSERT_TRUE(Eventually([&] { return audio.clipsStarted() == 2; })) << c.label;
    EXPECT_EQ(logs.Count("audio:"), 1) << c.label << ": " << logs.All();
    EXPECT_EQ(logs.Count(c.why), 1) << c.label << ": " << logs.All();
  }
}

}  // namespace
