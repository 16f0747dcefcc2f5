/*
 * Parses the text form of a level picture and derives from it each cell's colour and the boolean
 * solution. Read goes through the text once, line by line: palette first, then grid rows, and the
 * first problem ends it with a line number and a message. The palette has to precede the grid
 * because every cell is checked against it as it is read. A picture that Read returns holds Width
 * × Height cells, which the indexing in At relies on.
 */
#include "tools/contentbuild/PictureSource.h"

#include <cctype>

namespace Quintara::ContentBuild {

namespace {

// The carriage return counts as blank, so TrimEnd gives CRLF and LF files the same rows.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimEnd(std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

std::string_view TrimStart(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    return line;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character as the author sees it in a message.
std::string Show(char c) {
    if (c == '\t') return "a tab";
    if (c == ' ') return "a blank";
    // Read works byte by byte, so a UTF-8 character is met at its lead byte, which would print as
    // a broken fragment.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return "a non-ASCII character";
    return std::string("'") + c + "'";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the palette line into `palette`; false with `problem` set when it is malformed.
bool ReadPalette(std::string_view line, std::map<char, Rgba>& palette, std::string& problem) {
    constexpr std::string_view kWord = "palette";
    // A blank must follow the word, so "palettes" is refused; a bare "palette" passes here and
    // fails below for naming no colour.
    if (line.substr(0, kWord.size()) != kWord || (line.size() > kWord.size() && !IsBlank(line[kWord.size()]))) {
        problem = "the first line that is not a comment must be the palette (\"palette r=#d8434b ...\")";
        return false;
    }
    line.remove_prefix(kWord.size());
    while (!(line = TrimStart(line)).empty()) {
        std::size_t end = 0;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        const std::string_view entry = line.substr(0, end);
        line.remove_prefix(end);
        // The size check keeps substr(2) in range, which would throw on a one-character entry.
        const auto colour = entry.size() >= 2 ? PictureSource::ParseColour(entry.substr(2)) : std::nullopt;
        // Tested ahead of the letter check, which would also refuse '.' but with a less helpful
        // message.
        if (entry.size() >= 2 && entry[0] == LevelPicture::kBackground && entry[1] == '=') {
            problem = "'.' is the background and cannot be a palette colour";
            return false;
        }
        if (entry.size() < 2 || !IsLetter(entry[0]) || entry[1] != '=' || !colour) {
            problem = "the palette entry \"" + std::string(entry) + "\" is not <letter>=#rrggbb";
            return false;
        }
        // emplace keeps the existing colour and reports false for a repeated letter; 'r' and 'R'
        // are separate keys.
        if (!palette.emplace(entry[0], *colour).second) {
            problem = std::string("the palette gives the letter '") + entry[0] + "' twice";
            return false;
        }
    }
    if (palette.empty()) {
        problem = "the palette names no colour";
        return false;
    }
    return true;
}

}  // namespace

Rgba LevelPicture::ColourAt(int x, int y) const {
    const char cell = At(x, y);
    if (cell == kBackground) return {};
    const auto it = Palette.find(cell);
    return it == Palette.end() ? Rgba{} : it->second;
}

Nonogram::BidimensionalBooleanMatrix LevelPicture::Solution() const {
    Nonogram::BidimensionalBooleanMatrix solution(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) solution.Set(x, y, At(x, y) != kBackground);
    }
    return solution;
}

std::optional<Rgba> PictureSource::ParseColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        // For "#d8434b" the first channel reads 'd' and '8', giving 13 * 16 + 8 = 216.
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgba{channels[0], channels[1], channels[2], 255};
}

std::optional<LevelPicture> PictureSource::Read(std::string_view text, Fault& fault) {
    auto fail = [&](int line, std::string problem) {
        fault = {line, std::move(problem)};
        return std::nullopt;
    };
    // A byte order mark left in place would hide the '#' or "palette" that opens the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    LevelPicture picture;
    bool havePalette = false;
    bool gridEnded = false;  // a blank line came after grid rows
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = TrimEnd(text.substr(0, end));
        // Without a final newline the rest of the text is the last line; otherwise the newline
        // goes too, so each pass shortens the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // Skipped before the grid state is touched, so a comment between two rows does not end the
        // grid, yet it still counts as a line.
        if (!line.empty() && line[0] == '#') continue;
        if (!havePalette) {
            if (TrimStart(line).empty()) continue;
            std::string problem;
            if (!ReadPalette(line, picture.Palette, problem)) return fail(lineNumber, problem);
            havePalette = true;
            continue;
        }
        if (line.empty()) {
            // Blank lines ahead of the first row leave this false; after a row they become a fault
            // only if another row follows.
            gridEnded = picture.Height > 0;
            continue;
        }
        if (gridEnded) return fail(lineNumber, "a blank line stands inside the grid");
        const int width = static_cast<int>(line.size());
        if (picture.Height == 0) {
            picture.Width = width;
        } else if (width != picture.Width) {
            return fail(lineNumber, "the row is " + std::to_string(width) + " cells long, the first row " +
                                        std::to_string(picture.Width));
        }
        for (int x = 0; x < width; ++x) {
            const char c = line[static_cast<std::size_t>(x)];
            if (c != LevelPicture::kBackground && !picture.Palette.contains(c)) {
                return fail(lineNumber,
                            Show(c) + " in column " + std::to_string(x + 1) + " is neither '.' nor a palette letter");
            }
            picture.Cells.push_back(c);
        }
        picture.RowLines.push_back(lineNumber);
        // Raised only once the row has passed, so 0 above means that the first row, which sets the
        // width, is still to come.
        ++picture.Height;
    }
    if (!havePalette) return fail(lineNumber + 1, "the picture has no palette line");
    if (picture.Height == 0) return fail(lineNumber + 1, "the picture has no grid rows");
    return picture;
}

}  // namespace Quintara::ContentBuild
