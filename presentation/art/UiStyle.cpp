/*
 * Builds the table that pairs each palette colour constant with its name, for code that has to
 * walk the palette or look a colour up by name.
 */
#include "presentation/art/UiStyle.h"

namespace Quintara::Art {

const std::vector<UiStyle::NamedColour>& UiStyle::Palette() {
    // Built on the first call and kept for the whole run, so the returned reference and the
    // literal-backed names stay valid. Shadow, the clue strip states and the single-use shades are
    // left out.
    static const std::vector<NamedColour> palette = {
        {"Background", Background},
        {"BackgroundPattern", BackgroundPattern},
        {"Board", Board},
        {"GridLine", GridLine},
        {"GridDivider", GridDivider},
        {"PaintedCell", PaintedCell},
        {"CrossedMark", CrossedMark},
        {"CellHighlight", CellHighlight},
        {"ClueText", ClueText},
        {"ClueTextSatisfied", ClueTextSatisfied},
        {"ClueTextError", ClueTextError},
        {"Ink", Ink},
        {"InkSoft", InkSoft},
        {"OnColour", OnColour},
        {"Primary", Primary},
        {"Secondary", Secondary},
        {"Accent", Accent},
        {"Success", Success},
        {"Disabled", Disabled},
        {"DisabledInk", DisabledInk},
        {"Locked", Locked},
        {"LockedInk", LockedInk},
        {"Danger", Danger},
        {"Gold", Gold},
        {"Heart", Heart},
        {"Overlay", Overlay},
    };
    return palette;
}

}  // namespace Quintara::Art
