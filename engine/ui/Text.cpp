/*
 * Breaks a label's text into lines of coloured pieces, measured in pixels, and draws them.
 * OnLayout builds the block for the current rectangle, searching for a font size when autoSize is
 * on, and keeps it in block_ until an input changes. Draw and DrawnRect only read that block, so a
 * layout has to come before them for anything to show. GetPreferredSize lays the text out on its
 * own, at one pixel per unit, with its own cache. Measuring goes through one renderer shared by
 * all labels, or fixed metrics when none is set.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

// Not owned: it has to be set back to null before the renderer is destroyed, because Measure and
// LineSkip call through it.
IRenderer* g_measurer = nullptr;
constexpr float kFitSlack = 0.5f;  // pixels of rounding allowed when testing a fit

float Measure(std::string_view s, const std::filesystem::path& font, int pixelSize) {
    return g_measurer ? g_measurer->MeasureText(s, font, pixelSize) : NullRenderer::FixedTextWidth(s, pixelSize);
}

float LineSkip(const std::filesystem::path& font, int pixelSize) {
    return g_measurer ? g_measurer->LineHeight(font, pixelSize) : NullRenderer::FixedLineHeight(pixelSize);
}

// Column and Row rely on the anchors being numbered in rows of three, left to right from the top:
// value 5 gives column 2 (right) and row 1 (middle).
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

void Text::SetMeasurer(IRenderer* renderer) { g_measurer = renderer; }

// Spaces and line breaks count too, since the runs still hold them.
std::size_t Text::CharacterCount() const {
    std::size_t n = 0;
    for (const auto& run : richText ? TextMarkup::Parse(text, color) : std::vector<TextRun>{{text, color}})
        n += TextMarkup::CodePointCount(run.text);
    return n;
}

// Both arguments are in pixels, and a wrapWidth of 0 or less turns wrapping off. The result is
// returned without touching block_, so trial sizes can be laid out freely.
Text::Block Text::LayOut(int pixelSize, float wrapWidth) const {
    Block block;
    block.pixelSize = pixelSize;
    block.lineHeight = LineSkip(font, pixelSize);
    const auto runs = richText ? TextMarkup::Parse(text, color) : std::vector<TextRun>{{text, color}};
    const float space = Measure(" ", font, pixelSize);

    // Words (with their colour) and the line breaks between them.
    struct Word {
        std::string text;
        Color color;
        float width;
        bool spaceBefore;
        // Becomes the skippedBefore of the piece when this word opens one.
        int skipped;
    };
    // Starting with one paragraph gives empty text a line of its own, and so a height of one line.
    std::vector<std::vector<Word>> paragraphs(1);
    // These two outlive a run, so a space ending one colour still separates the first word of the
    // next.
    bool pendingSpace = false;
    int skipped = 0;
    for (const auto& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n') {
                paragraphs.emplace_back();
                pendingSpace = false;
                ++skipped;
                ++i;
                continue;
            }
            // A row of spaces leaves a single gap in the layout, and spaces at the start of a
            // paragraph leave none.
            if (c == ' ') {
                pendingSpace = true;
                ++skipped;
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n') ++j;
            std::string piece = run.text.substr(i, j - i);
            auto& words = paragraphs.back();
            if (!pendingSpace && !words.empty()) {
                // A colour change inside a word: the word continues in the new colour.
                words.push_back({piece, run.color, Measure(piece, font, pixelSize), false, skipped});
            } else {
                words.push_back(
                    {piece, run.color, Measure(piece, font, pixelSize), pendingSpace && !words.empty(), skipped});
            }
            pendingSpace = false;
            skipped = 0;
            i = j;
        }
    }

    // A word in the colour of the last piece is merged into it and the whole string measured
    // again; another colour opens a new piece. With "ab" 20 wide, a space of 5 and a red "cd" of
    // 18, the second piece starts at x 25 and the line becomes 43 wide.
    auto addToLine = [&](Line& line, const Word& w) {
        const float gap = line.pieces.empty() ? 0.0f : (w.spaceBefore ? space : 0.0f);
        if (!line.pieces.empty() && line.pieces.back().color == w.color) {
            Piece& p = line.pieces.back();
            if (w.spaceBefore) p.text += ' ';  // the one space counted as skipped is now in the text
            p.text += w.text;
            p.width = Measure(p.text, font, pixelSize);
        } else {
            line.pieces.push_back({w.text, w.color, line.width + gap, w.width, w.skipped});
        }
        line.width = line.pieces.back().x + line.pieces.back().width;
    };

    for (const auto& words : paragraphs) {
        Line line;
        for (std::size_t k = 0; k < words.size(); ++k) {
            // A word glued to the previous one (a colour change inside it) never starts a line.
            const bool glued = k > 0 && !words[k].spaceBefore;
            const float needed =
                line.width + (line.pieces.empty() ? 0.0f : (words[k].spaceBefore ? space : 0.0f)) + words[k].width;
            // With a line of 90, a space of 5 and a word of 30, 125 exceeds a wrapWidth of 120 and
            // the word moves down. A word wider than the limit still goes on an empty line and
            // runs past the edge.
            if (wrap && wrapWidth > 0 && !line.pieces.empty() && !glued && needed > wrapWidth + kFitSlack) {
                block.lines.push_back(std::move(line));
                line = Line{};
                // The space at the break is not drawn, but the copy keeps its skipped count, so
                // maxVisibleCharacters still pays for it.
                Word first = words[k];
                first.spaceBefore = false;
                addToLine(line, first);
                continue;
            }
            addToLine(line, words[k]);
        }
        // Also reached for a paragraph without words, so a blank line keeps its height.
        block.lines.push_back(std::move(line));
    }
    for (const auto& l : block.lines) block.width = std::max(block.width, l.width);
    block.height = block.lineHeight * static_cast<float>(block.lines.size());
    return block;
}

// Anything that changes the lines or the chosen size must be in this key and in the comparison at
// the top of OnLayout, or an edit would leave the old block. Alignment and maxVisibleCharacters
// are left out because Draw applies them to a finished block.
std::uint64_t Text::LayoutKey(const Rect& rect, Vector2 scale, float ppu) const {
    return VisualKey()
        .Add(std::string_view(text))
        .Add(fontSize)
        .Add(wrap)
        .Add(richText)
        .Add(autoSize)
        .Add(fontSizeMin)
        .Add(fontSizeMax)
        .Add(std::string_view(font.native()))
        .Add(color)
        .Add(rect.width)
        .Add(rect.height)
        .Add(scale)
        .Add(ppu)
        .Value();
}

Text::LayoutInputs Text::InputsOf(const Rect& rect, Vector2 scale, float ppu) const {
    return {fontSize, wrap, richText, autoSize, fontSizeMin, fontSizeMax, color, rect, scale, ppu};
}

void Text::OnLayout(const Rect& rect, Vector2 scale, float ppu) {
    // Runs for every label each frame: the inputs are compared before any key is taken.
    const LayoutInputs inputs = InputsOf(rect, scale, ppu);
    if (laidOut_ && inputs == laidOutInputs_ && text == laidOutText_ && font.native() == laidOutFont_) return;
    laidOut_ = true;
    laidOutInputs_ = inputs;
    laidOutText_ = text;
    laidOutFont_ = font.native();
    const std::uint64_t key = LayoutKey(rect, scale, ppu);
    // The key holds the rectangle's width and height but not its position, so a label that only
    // moved keeps its block.
    if (key == layoutKey_) return;
    layoutKey_ = key;
    laidOutPixelsPerUnit_ = ppu;
    // The vertical scale sets the glyph size and the horizontal one only the wrap width; abs keeps
    // mirrored elements positive. At 2 pixels per unit and a scale of 1.5, size 32 becomes 96
    // pixels.
    const float toPixels = ppu * std::abs(scale.y);
    const float boxW = rect.width * ppu * std::abs(scale.x);
    const float boxH = rect.height * toPixels;
    auto pixelsOf = [&](int size) { return std::max(1, static_cast<int>(std::lround(size * toPixels))); };
    if (!autoSize) {
        block_ = LayOut(pixelsOf(fontSize), boxW);
        return;
    }
    auto fits = [&](const Block& b) {
        if (b.height > boxH + kFitSlack) return false;
        for (const auto& l : b.lines)
            if (l.width > boxW + kFitSlack) return false;
        return true;
    };
    // The largest size that fits; the smallest when none does. Each size tried is a layout at a
    // new pixel size (every word measured again), so the largest is tried first: most texts fit
    // at it. The smallest is laid out only when the search reaches it.
    int lo = std::max(1, std::min(fontSizeMin, fontSizeMax));
    // With the limits swapped, say a minimum of 40 and a maximum of 20, both ends become 20 and
    // only that size is tried.
    int hi = std::max(lo, fontSizeMax);
    int best = hi;
    Block bestBlock = LayOut(pixelsOf(hi), boxW);
    if (!fits(bestBlock) && hi > lo) {
        const int smallest = lo;
        best = lo;
        --hi;
        std::optional<Block> found;
        // Binary search, which takes it that sizes below a fitting one fit as well. From 10 to 72,
        // with 72 failed, it tries 40; if that fits 56 is next, otherwise 24.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            Block b = LayOut(pixelsOf(mid), boxW);
            if (fits(b)) {
                best = mid;
                found = std::move(b);
                lo = mid + 1;
            } else {
                // When nothing fits the search ends on the smallest size: its block is kept.
                if (mid == smallest) found = std::move(b);
                hi = mid - 1;
            }
        }
        // Never empty here: either some size fitted, or the search shrank down to the smallest and
        // stored that block.
        bestBlock = std::move(*found);
    }
    resolvedFontSize_ = best;
    block_ = std::move(bestBlock);
}

Vector2 Text::GetPreferredSize(float widthLimit) const {
    // Measured at canvas units (one pixel per unit).
    const std::uint64_t key = VisualKey()
                                  .Add(std::string_view(text))
                                  .Add(ResolvedFontSize())
                                  .Add(wrap)
                                  .Add(richText)
                                  .Add(std::string_view(font.native()))
                                  .Add(color)
                                  .Add(g_measurer)
                                  .Value();
    const int size = std::max(1, ResolvedFontSize());
    // The key includes the measurer, so sizes taken with fixed metrics are dropped once a renderer
    // is set.
    if (key != preferredKey_) {
        const Block unwrapped = LayOut(size, 0.0f);
        preferredKey_ = key;
        preferred_ = {unwrapped.width, unwrapped.height};
        // Forgets the wrapped height of the old text; only limits above 0 are compared with it, so
        // -1 never matches.
        preferredLimit_ = -1;
    }
    if (!wrap || widthLimit <= 0 || widthLimit >= preferred_.x) return preferred_;
    if (widthLimit != preferredLimit_) {
        preferredLimit_ = widthLimit;
        preferredWrappedHeight_ = LayOut(size, widthLimit).height;
    }
    // The width stays the unwrapped one: a text 300 by 40 that needs two lines at a limit of 200
    // gives 300 by 80.
    return {preferred_.x, preferredWrappedHeight_};
}

// Adds what Draw reads beyond the layout, so a new alignment or visible count changes the key
// without a new layout.
std::uint64_t Text::ComputeVisualKey() const {
    return VisualKey()
        .Add(Graphic::ComputeVisualKey())
        .Add(layoutKey_)
        .Add(alignment)
        .Add(maxVisibleCharacters)
        .Add(resolvedFontSize_)
        .Value();
}

Rect Text::DrawnRect(const Rect& rect) const {
    if (block_.lines.empty() || laidOutPixelsPerUnit_ <= 0) return rect;
    float widest = 0;
    for (const Line& line : block_.lines) widest = std::max(widest, line.width);
    const float units = 1.0f / laidOutPixelsPerUnit_;
    // Padded on both sides, whichever way the text is aligned. A line of 240 pixels at 2 per unit
    // is 120 units; in a box of 100 with a line height of 40 pixels, padX is 20 + 5 = 25.
    const float padX = std::max(0.0f, widest * units - rect.width) + block_.lineHeight * 0.25f * units;
    const float padY = std::max(0.0f, block_.height * units - rect.height) + block_.lineHeight * 0.5f * units;
    return {rect.x - padX, rect.y - padY, rect.width + 2 * padX, rect.height + 2 * padY};
}

void Text::Draw(IRenderer& renderer, const GraphicDrawArgs& args) const {
    if (text.empty() || block_.lines.empty()) return;
    const ScreenRect box = args.canvas.CanvasToScreen(args.rect);
    const int column = Column(alignment);
    const int row = Row(alignment);
    const float top = row == 0   ? box.y
                      : row == 1 ? box.y + (box.height - block_.height) / 2
                                 : box.y + box.height - block_.height;
    // A negative maximum becomes the largest size_t, a budget no text uses up.
    std::size_t left =
        maxVisibleCharacters < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(maxVisibleCharacters);
    const Color tint = Tint();
    for (std::size_t i = 0; i < block_.lines.size() && left > 0; ++i) {
        const Line& line = block_.lines[i];
        const float x0 = column == 0   ? box.x
                         : column == 1 ? box.x + (box.width - line.width) / 2
                                       : box.x + box.width - line.width;
        const float y = std::round(top + block_.lineHeight * static_cast<float>(i));
        for (const Piece& p : line.pieces) {
            // Skipped spaces are paid for before the piece. With "Hi" and "you" in two colours and
            // a maximum of 3, "Hi" takes 2, the space takes the last one and "you" is not drawn.
            left -= std::min<std::size_t>(static_cast<std::size_t>(p.skippedBefore), left);
            if (left == 0) break;
            std::string_view shown = p.text;
            const std::size_t n = TextMarkup::CodePointCount(shown);
            if (n > left) shown = TextMarkup::FirstCodePoints(shown, left);
            // Spent before the alpha test below, so fully transparent pieces still use up their
            // share.
            left -= std::min(n, left);
            const Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * args.alpha};
            if (c.a <= 0.0f) continue;
            // Only a piece cut short is measured again; its x still comes from the full line, so
            // text being typed out does not shift.
            const float width =
                shown.size() == p.text.size() ? p.width : renderer.MeasureText(shown, font, block_.pixelSize);
            renderer.DrawText(shown, {std::round(x0 + p.x), y, width, block_.lineHeight},
                              {font, block_.pixelSize, c, TextAnchor::UpperLeft, false});
        }
    }
}

}  // namespace Engine
