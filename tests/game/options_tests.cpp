// The command line: flags with their values given either way, and one clear line for a bad one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#if FIFTY_ADS
#include "platform/ads/local_network.h"
#endif

namespace {
using app::ParseArguments;
using app::ParsedArguments;
using Args = std::vector<std::string>;

TEST(Options, NoArgumentsRunAWindowThatSizesItself) {
  ParsedArguments p = ParseArguments({});
  ASSERT_EQ(p.action, ParsedArguments::kRun);
  EXPECT_EQ(p.options.engine.windowWidth, 0);
  EXPECT_EQ(p.options.engine.windowHeight, 0);
  EXPECT_FALSE(p.options.sized);
  EXPECT_FALSE(p.options.engine.headless);
}

TEST(Options, AValueAfterAnEqualsSignIsTheSameAsOneAfterASpace) {
  Args spaced{"--data-dir",     "/tmp/a b",   "--seed",     "42",        "--window",
              "720x1280",       "--renderer", "opengl",     "--script",  "s.txt",
              "--frame-report", "9",          "--headless", "--control", "--verbose"};
  Args joined{"--data-dir=/tmp/a b", "--seed=42",      "--window=720x1280",
              "--renderer=opengl",   "--script=s.txt", "--frame-report=9",
              "--headless",          "--control",      "--verbose"};
#if FIFTY_ADS
  spaced.insert(spaced.end(), {"--ads-fill", "every:3", "--ads-latency", "1.5"});
  joined.insert(joined.end(), {"--ads-fill=every:3", "--ads-latency=1.5"});
#endif
  for (const Args& args : {spaced, joined}) {
    ParsedArguments p = ParseArguments(args);
    ASSERT_EQ(p.action, ParsedArguments::kRun) << p.error;
    const app::Options& o = p.options;
    EXPECT_EQ(o.engine.dataDir, "/tmp/a b");
    EXPECT_EQ(o.engine.seed, 42u);
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.engine.windowWidth, 720);
    EXPECT_EQ(o.engine.windowHeight, 1280);
    EXPECT_TRUE(o.sized);
    EXPECT_EQ(o.engine.renderer, "opengl");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.engine.reportFrames, 9);
#if FIFTY_ADS
    EXPECT_EQ(o.game.testAds.fill.mode, plat::ads::TestFill::kEvery);
    EXPECT_EQ(o.game.testAds.fill.every, 3);
    EXPECT_DOUBLE_EQ(o.game.testAds.latency, 1.5);
#endif
    EXPECT_TRUE(o.engine.headless);
    EXPECT_TRUE(o.control);
    EXPECT_TRUE(o.verbose);
  }
}

TEST(Options, OnlyTheFirstEqualsSignSplits) {
  ParsedArguments p = ParseArguments({"--data-dir=/tmp/x=y"});
  ASSERT_EQ(p.action, ParsedArguments::kRun) << p.error;
  EXPECT_EQ(p.options.engine.dataDir, "/tmp/x=y");
}

TEST(Options, HelpAndVersionWinWhereverTheyStand) {
  EXPECT_EQ(ParseArguments({"--help"}).action, ParsedArguments::kHelp);
  EXPECT_EQ(ParseArguments({"-h"}).action, ParsedArguments::kHelp);
  EXPECT_EQ(ParseArguments({"--seed", "1", "--help"}).action, ParsedArguments::kHelp);
  EXPECT_EQ(ParseArguments({"--version"}).action, ParsedArguments::kVersion);
  EXPECT_EQ(app::VersionText().rfind("Fifty ", 0), 0u);
  EXPECT_GT(app::VersionText().size(), std::string("Fifty ").size());
}

struct BadCase {
  const char* name;
  Args args;
  const char* error;  // the whole line
};

class BadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, GiveOneLineSayingWhatIsWrong) {
  ParsedArguments p = ParseArguments(GetParam().args);
  EXPECT_EQ(p.action, ParsedArguments::kError);
  EXPECT_EQ(p.error, GetParam().error);
  EXPECT_EQ(p.error.find('\n'), std::string::npos);
}

const char* kWindowError = "--window needs WIDTHxHEIGHT from 180x320 to 8192x8192, such as 540x960";

INSTANTIATE_TEST_SUITE_P(
    Options, BadArguments,
    testing::Values(
        BadCase{"unknown", {"--fullscreen"}, "unknown option '--fullscreen'"},
        BadCase{"unknown_with_value", {"--colour=red"}, "unknown option '--colour=red'"},
        BadCase{"single_dash", {"-x"}, "unknown option '-x'"},
        BadCase{"control_bytes_are_not_echoed", {"--\x1b[2J"}, "unknown option '--?[2J'"},
        BadCase{"value_on_a_switch", {"--headless=yes"}, "--headless takes no value"},
        BadCase{"missing_value_at_the_end", {"--seed"}, "--seed needs a whole number"},
        BadCase{
            "next_flag_is_not_a_value", {"--data-dir", "--headless"}, "--data-dir needs a folder"},
        BadCase{"empty_after_equals", {"--data-dir="}, "--data-dir needs a folder"},
        BadCase{"seed_not_a_number", {"--seed", "12ab"}, "--seed needs a whole number"},
        BadCase{"seed_negative", {"--seed=-1"}, "--seed needs a whole number"},
        BadCase{"window_below_the_minimum", {"--window", "179x320"}, kWindowError},
        BadCase{"window_height_below_the_minimum", {"--window", "180x319"}, kWindowError},
        BadCase{"window_above_the_maximum", {"--window=8193x900"}, kWindowError},
        BadCase{"window_not_a_size", {"--window", "big"}, kWindowError},
        BadCase{"window_trailing_text", {"--window", "540x960px"}, kWindowError},
        BadCase{"window_missing", {"--window"}, kWindowError},
        BadCase{"renderer_unknown", {"--renderer", "vulkan"}, "--renderer is software or opengl"},
        BadCase{
            "frame_report_zero", {"--frame-report=0"}, "--frame-report needs a number of frames"},
        BadCase{"script_missing", {"--script"}, "--script needs a file"},
#if FIFTY_ADS
        BadCase{"ads_fill_unknown",
                {"--ads-fill=sometimes"},
                "--ads-fill is always, never or every:N (N from 1 to 1000)"},
        BadCase{"ads_latency_negative",
                {"--ads-latency=-1"},
                "--ads-latency needs seconds from 0 to 60"},
        BadCase {
          "ads_latency_too_long", {"--ads-latency", "61"},
              "--ads-latency needs seconds from 0 to 60"
        }
#else
        // An ad-free build has no test ad network to set up.
        BadCase{"no_ads_to_fill", {"--ads-fill=never"}, "unknown option '--ads-fill=never'"},
        BadCase{"no_ads_to_wait_for", {"--ads-latency", "1"}, "unknown option '--ads-latency'"}
#endif
        ),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST(Options, TheWindowLimitsAreAccepted) {
  for (const char* size : {"180x320", "8192x8192"}) {
    ParsedArguments p = ParseArguments({"--window", size});
    EXPECT_EQ(p.action, ParsedArguments::kRun) << size << ": " << p.error;
  }
}

TEST(Options, HelpNamesEveryFlagTheKeysAndTheProgressFile) {
  std::string help = app::HelpText("/home/p/.local/share/fifty/settings.db");
  for (const char* part : {"--data-dir DIR", "--seed N", "--headless", "--window WxH", "--renderer",
                           "--control", "--script FILE", "--frame-report N", "--version", "--help",
                           "--flag=value", "Esc", "Ctrl+Q", "Backspace, Enter", "Ctrl+R, Ctrl+Z",
                           "/home/p/.local/share/fifty/settings.db", "--verbose"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  EXPECT_NE(help.find(FIFTY_ADS ? "this build shows test ads" : "ad-free build"),
            std::string::npos);
  // Readable in an 80-column terminal.
  size_t start = 0;
  for (size_t nl; (nl = help.find('\n', start)) != std::string::npos; start = nl + 1)
    EXPECT_LE(nl - start, 80u) << help.substr(start, nl - start);
}

}  // namespace
