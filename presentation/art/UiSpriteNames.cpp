#include "presentation/art/UiSpriteNames.h"

namespace Quintara::Art {

const std::vector<std::string_view>& UiSpriteNames::All() {
    static const std::vector<std::string_view> all = {
        IconPencil, IconCross, IconUndo, IconZoomIn, IconZoomOut, IconPause, IconHelp, IconLock,
        LifeFull,   LifeEmpty, Coin,     Star,       Panel,       Button,    Chip,     ClueStrip,
    };
    return all;
}

}  // namespace Quintara::Art
