#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// The smaller copies of a picture the renderer keeps when it is drawn smaller than its pixels:
// a picture drawn at half its size or less needs no more than half its pixels each way, and a
// filtered copy draws it better than bilinear sampling, which skips pixels below half size.
namespace TextureLevels {

// The most halvings (0, 1 or 2) that still leave at least one pixel of the copy for every screen
// pixel, for a picture drawn `scale` times its size.
int HalvingsFor(float scale);

// A side of `size` pixels halved `halvings` times, rounded up at each halving.
int HalvedSize(int size, int halvings);

// ARGB pixels of a `width` × `height` picture halved `halvings` times (each side rounded up),
// each pixel the average of the ones it covers weighted by their alpha, so that clear pixels lend
// no colour to an edge. Its size is written to `outWidth` and `outHeight`.
std::vector<std::uint32_t> Halve(const std::uint32_t* argb, int width, int height, int halvings, int& outWidth,
                                 int& outHeight);

// Gives every clear pixel (alpha 0) next to a visible one the colour of its visible neighbours,
// weighted by their alpha, keeping it clear. A filtered draw blends an edge pixel with the clear
// ones beside it: with their colour the edge keeps its own instead of darkening towards the black
// a clear pixel usually holds (which shows as a seam where two stretches of a picture meet).
void BleedIntoClear(std::vector<std::uint32_t>& argb, int width, int height);

}  // namespace TextureLevels
}  // namespace Engine
