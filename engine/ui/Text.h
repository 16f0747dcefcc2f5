#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextMarkup.h"

namespace Engine {

// A label: UTF-8 text in one font, laid out in its rectangle by its alignment, wrapped at words
// when wrap is on. With richText, <color=#RRGGBB>…</color> colours parts of it. With autoSize the
// font size is the largest from fontSizeMin to fontSizeMax at which the text fits the rectangle;
// ResolvedFontSize reads back the size chosen. maxVisibleCharacters shows only the first code
// points (the layout stays that of the whole text, so typing it out does not reflow it).
class Text : public Graphic {
public:
    Text() { color = Color::black(); }

    std::string text;
    int fontSize = 32;  // in canvas units; scaled with the canvas and the element's scale
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // wrap at the rectangle's width
    bool richText = true;
    bool autoSize = false;
    int fontSizeMin = 10;
    int fontSizeMax = 72;
    int maxVisibleCharacters = -1;  // below 0: all
    std::filesystem::path font = Font::DefaultPath();

    // The size used by the last layout (fontSize unless auto-sizing).
    int ResolvedFontSize() const { return autoSize ? resolvedFontSize_ : fontSize; }
    // The number of visible code points (tags excluded).
    std::size_t CharacterCount() const;
    // The size the text wants in canvas units: its widest line unwrapped and, wrapped at
    // widthLimit (when above 0 and wrap is on), its height.
    Vector2 GetPreferredSize(float widthLimit = 0.0f) const;

    // What text is measured with; the UI system sets its renderer. Without one, fixed metrics.
    static void SetMeasurer(IRenderer* renderer);

    void OnLayout(const Rect& rect, Vector2 scale, float pixelsPerUnit) override;
    // Lines wider or a block higher than the box show beyond it, as do glyphs' overhangs.
    Rect DrawnRect(const Rect& rect) const override;
    void Draw(IRenderer& renderer, const GraphicDrawArgs& args) const override;
    std::uint64_t ComputeVisualKey() const override;

    // A laid-out block in pixels, lines from the top of the box.
    struct Piece {
        std::string text;
        Color color;
        float x = 0;
        float width = 0;
        int skippedBefore = 0;  // spaces and line breaks between the previous piece and this one
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };
    struct Block {
        std::vector<Line> lines;
        float lineHeight = 0;
        float width = 0;
        float height = 0;
        int pixelSize = 0;
    };
    // The block of the last layout.
    const Block& LaidOut() const { return block_; }

private:
    Block LayOut(int pixelSize, float wrapWidth) const;
    std::uint64_t LayoutKey(const Rect& rect, Vector2 scale, float pixelsPerUnit) const;

    // What the last layout was made of, compared as it stands (cheaper than a key each frame).
    struct LayoutInputs {
        int fontSize = 0;
        bool wrap = false, richText = false, autoSize = false;
        int fontSizeMin = 0, fontSizeMax = 0;
        Color color;
        Rect rect;
        Vector2 scale;
        float pixelsPerUnit = 0;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs InputsOf(const Rect& rect, Vector2 scale, float pixelsPerUnit) const;

    Block block_;
    float laidOutPixelsPerUnit_ = 0;  // screen pixels per canvas unit of the last layout
    std::uint64_t layoutKey_ = 0;
    bool laidOut_ = false;
    LayoutInputs laidOutInputs_;
    std::string laidOutText_;
    std::string laidOutFont_;
    int resolvedFontSize_ = 0;
    // The preferred sizes last measured: the unwrapped width, and the height at one width limit.
    mutable std::uint64_t preferredKey_ = 0;
    mutable Vector2 preferred_;
    mutable float preferredLimit_ = -1;
    mutable float preferredWrappedHeight_ = 0;
};

}  // namespace Engine
