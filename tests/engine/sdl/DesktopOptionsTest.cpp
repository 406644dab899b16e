// Command-line parsing of the desktop program: accepted forms and the errors that name the argument.
#include "engine/sdl/DesktopOptions.h"

#include <gtest/gtest.h>

using zen::DesktopOptions;

// Parses argument lists into DesktopOptions and checks the resulting fields, or the error text
// when an argument is refused. An empty list must succeed and leave the defaults. Accepted values
// are tried up to their limits and refused ones from just past them, so the two tables of
// arguments together fix the ranges. A failed parse has to name the offending argument and leave
// the caller's options untouched.
TEST(DesktopOptions, DefaultsAreAPortraitWindowWithSound) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse({}, o, error));
    EXPECT_EQ(o.windowWidth, 450);
    EXPECT_EQ(o.windowHeight, 800);
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.screenshotFile.empty());
}

TEST(DesktopOptions, ReadsEveryOption) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse({"--data-dir", "/tmp/z", "--window", "600x900", "--headless",
                                       "--screenshot", "out.png", "--after", "1.5", "--script",
                                       "s.txt", "--fixed-step", "--seed", "4294967295"},
                                      o, error))
        << error;
    EXPECT_EQ(o.dataDir, "/tmp/z");
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 900);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 1.5);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_TRUE(o.fixedStep);
    // The largest value of an unsigned 32-bit number; one more is among the refused arguments
    // below.
    EXPECT_EQ(o.seed, 4294967295u);

    DesktopOptions longest;
    // Both ends count as valid: a wait of exactly 3600 seconds and a seed of 0.
    ASSERT_TRUE(DesktopOptions::parse({"--screenshot", "a.png", "--after", "3600", "--seed", "0"}, longest, error))
        << error;
    EXPECT_DOUBLE_EQ(longest.screenshotAfter, 3600);
    EXPECT_EQ(longest.seed, 0u);
    // The seed is optional, so that 0 remains a real seed and is not confused with "none given".
    EXPECT_EQ(DesktopOptions().seed, std::nullopt) << "unset: seeded from the system";
}

TEST(DesktopOptions, RejectsBadArgumentsNamingThem) {
    // The second field is a piece of text the error must contain. Rows with just the option's name
    // leave the wording free, the longer ones fix it.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Some rows catch lenient number parsing. C functions such as strtoul skip leading blanks and
    // accept a sign, so " 5", "+5" and even "-1" would pass without stricter checks. The
    // twenty-digit width overflows 64 bits, and "nan" compares false with both limits, so a test
    // for "too small or too large" alone would let it through.
    const Case cases[] = {
        {{"--window", "450"}, "--window"},
        {{"--window", "0x800"}, "--window"},
        {{"--window", "450x800x2"}, "--window"},
        {{"--window", "-450x800"}, "--window"},
        {{"--window", "16385x16384"}, "between 64 and 16384"},  // past what the renderer draws
        {{"--window", "1x1"}, "--window"},
        {{"--window", "99999999999999999999x800"}, "--window"},
        {{"--window", "x"}, "--window"},
        {{"--window"}, "--window needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--screenshot", "a.png", "--after", "soon"}, "--after"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after"},
        {{"--after", "2"}, "--after needs --screenshot"},
        // Waits that never end: capped at an hour.
        {{"--screenshot", "a.png", "--after", "1e308"}, "--after wants a number of seconds from 0 to 3600"},
        {{"--screenshot", "a.png", "--after", "3600.5"}, "--after"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after"},
        {{"--screenshot", "a.png", "--after", "inf"}, "--after"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", " 5"}, "--seed"},
        {{"--seed"}, "--seed needs a value"},
        {{"--fullscreen"}, "--fullscreen"},
    };
    for (const Case& c : cases) {
        DesktopOptions o;
        // Neither the default of 450 nor a width that parsing accepts, as 64 is the smallest. If
        // it is still 1 afterwards, the failed parse did not write to it.
        o.windowWidth = 1;
        std::string error;
        EXPECT_FALSE(DesktopOptions::parse(c.args, o, error)) << c.args.front();
        // The message is searched and not compared whole, and is printed when the expected piece
        // is absent.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(o.windowWidth, 1) << "a failed parse must leave the options alone";
    }
}

TEST(DesktopOptions, UsageListsTheOptions) {
    const std::string u = DesktopOptions::usage("zintra");
    // This list is kept by hand: an option added to the parser is checked here only once its name
    // is added too.
    for (const char* opt : {"--data-dir", "--window", "--headless", "--screenshot", "--after",
                            "--script", "--seed", "--help", "--version"})
        EXPECT_NE(u.find(opt), std::string::npos) << opt;
}
