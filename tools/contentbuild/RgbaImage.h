#pragma once
#include <string>
#include <vector>

#include "tools/contentbuild/PictureSource.h"

namespace Quintara::ContentBuild {

// An RGBA picture in memory, rows from the top; new pixels are transparent.
class RgbaImage {
public:
    RgbaImage(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba Get(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, Rgba colour) { pixels_[Index(x, y)] = colour; }
    // Fills a rectangle, clipped to the image.
    void Fill(int x, int y, int width, int height, Rgba colour);
    // Copies `other` with its top-left corner at (x, y), clipped; transparent pixels are skipped.
    void Draw(const RgbaImage& other, int x, int y);

    // The PNG bytes of the image (RGBA, 8 bits a channel); the same pixels give the same bytes.
    std::string EncodePng() const;

    // A level's finished picture: each cell a square of `scale` pixels in its palette colour,
    // the background transparent.
    static RgbaImage OfPicture(const LevelPicture& picture, int scale);
    // The largest whole scale at which the longer side of a picture stays within `side` pixels
    // (at least 1).
    static int ScaleToFit(const LevelPicture& picture, int side);

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width_; }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace Quintara::ContentBuild
