#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nonogram/board/BidimensionalBooleanMatrix.h"

namespace Quintara::ContentBuild {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A level picture as authored: a grid of palette letters, '.' for the background.
struct LevelPicture {
    static constexpr char kBackground = '.';

    int Width = 0;
    int Height = 0;
    std::vector<char> Cells;  // row by row
    std::map<char, Rgba> Palette;
    std::vector<int> RowLines;  // per grid row, its 1-based line in the source

    char At(int x, int y) const { return Cells[static_cast<std::size_t>(x + y * Width)]; }
    // The colour of a cell; the background is transparent.
    Rgba ColourAt(int x, int y) const;
    // The level's solution: every cell that is not background.
    Nonogram::BidimensionalBooleanMatrix Solution() const;
};

// Reads the text form of a level picture:
//   # comment lines start with '#'
//   palette r=#d8434b k=#2d2a32
//   ..rr.rr..
//   .rrkrrrr.
// The first line that is not a comment is the palette: "palette" and entries "<letter>=#rrggbb"
// (an ASCII letter, case counts). The grid follows, one row a line, every row as long as the
// first, of '.' and palette letters only. Blank lines may stand before and after the grid, not
// inside it; trailing blanks and a carriage return at a line's end are ignored.
class PictureSource {
public:
    PictureSource() = delete;

    struct Fault {
        int Line = 0;  // 1-based; the line after the last when the text ends too early
        std::string Problem;
    };

    // The picture, or nothing with `fault` set to the first problem found.
    static std::optional<LevelPicture> Read(std::string_view text, Fault& fault);

    // "#rrggbb" (either case) as an opaque colour.
    static std::optional<Rgba> ParseColour(std::string_view text);
};

}  // namespace Quintara::ContentBuild
