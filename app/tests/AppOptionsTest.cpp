/*
 * Checks how AppOptions::Parse turns an argument list into either options or an error text, with
 * Ok() telling the two outcomes apart, and that the usage text names the options.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace {

using Quintara::AppOptions;

TEST(AppOptionsTest, ReadsEveryOption) {
    const auto r =
        AppOptions::Parse({"--headless", "--frames", "120", "--screenshot", "out.png", "--data-dir", "/tmp/q"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.screenshot, std::filesystem::path("out.png"));
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/q"));
    EXPECT_FALSE(r.options.help);

    // No arguments is a valid command line: frames and screenshot stay unset, which keeps "not
    // given" distinct from a given value.
    const auto none = AppOptions::Parse({});
    ASSERT_TRUE(none.Ok());
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.frames.has_value());
    EXPECT_FALSE(none.options.screenshot.has_value());
}

TEST(AppOptionsTest, RejectsBadCommandLinesNamingTheFault) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view mentions;
    };
    // The frame count must be a whole number of at least 1: "0" and "-5" fail, and "12x" fails
    // although it starts with digits. "--frames" followed by "--headless" counts as a missing
    // value, so an option's name is not swallowed as one.
    const std::vector<Case> cases = {
        {{"--fast"}, "unknown option --fast"},
        {{"--headless", "-x"}, "unknown option -x"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--frames", "abc"}, "'abc'"},
        {{"--frames", "0"}, "'0'"},
        {{"--frames", "-5"}, "'-5'"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--frames", "99999999999999"}, "'99999999999999'"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty value"},
    };
    for (const auto& c : cases) {
        const auto r = AppOptions::Parse(c.args);
        EXPECT_FALSE(r.Ok()) << c.mentions;
        // Only a part of the message is matched, so the wording around it may change.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "error: " << r.error;
    }
}

TEST(AppOptionsTest, UsageListsEveryOption) {
    const std::string usage = AppOptions::Usage("quintara");
    for (const char* option : {"--headless", "--frames N", "--screenshot FILE", "--data-dir DIR", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
