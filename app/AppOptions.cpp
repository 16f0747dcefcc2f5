/*
 * Turns the command line into options in one pass from left to right and stops at the first
 * argument it cannot accept. Errors come back as text in the result, next to the options read up
 * to then. The value lambda shares the loop index with Parse, which is how an option's value is
 * skipped as an argument of its own.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace Quintara {

namespace {

std::optional<int> PositiveInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "60" gives 60, while "60x" stops before the end, "0" and
    // "-5" fail the range test, and empty or overflowing text sets ec.
    if (ec != std::errc() || ptr != end || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

AppOptions::ParseResult AppOptions::Parse(const std::vector<std::string_view>& args) {
    ParseResult result;
    AppOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The value of an option that takes one; an option name in its place counts as missing.
        auto value = [&]() -> std::optional<std::string_view> {
            // The bounds test has to come first. A single dash passes as a value, so "--frames -5"
            // gets as far as PositiveInt and is refused there.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                result.error = "option " + std::string(arg) + " needs a value";
                return std::nullopt;
            }
            // Moves the shared index onto the value; the loop's own increment then goes on to the
            // next option.
            return args[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help") {
            o.help = true;
        } else if (arg == "--frames") {
            auto v = value();
            if (!v) return result;
            o.frames = PositiveInt(*v);
            if (!o.frames) {
                result.error = "--frames needs a positive whole number, not '" + std::string(*v) + "'";
                return result;
            }
        } else if (arg == "--screenshot") {
            auto v = value();
            if (!v) return result;
            o.screenshot = std::filesystem::path(*v);
        } else if (arg == "--data-dir") {
            auto v = value();
            if (!v) return result;
            // Unset and empty would both mean the default folder: refused rather than guessed.
            if (v->empty()) {
                result.error = "--data-dir needs a folder, not an empty value";
                return result;
            }
            o.dataDir = std::filesystem::path(*v);
        } else if (arg.starts_with("-")) {
            // Values are separate arguments, so "--frames=60" matches no name above and ends here.
            result.error = "unknown option " + std::string(arg);
            return result;
        } else {
            result.error = "unexpected argument '" + std::string(arg) + "'";
            return result;
        }
    }
    return result;
}

std::string AppOptions::Usage(std::string_view program) {
    return "Usage: " + std::string(program) +
           " [options]\n"
           "  --headless         run off screen (no display needed)\n"
           "  --frames N         end after N frames\n"
           "  --screenshot FILE  write the last frame as a PNG file\n"
           "  --data-dir DIR     keep the player's data in DIR\n"
           "  --help             show this help\n";
}

}  // namespace Quintara
