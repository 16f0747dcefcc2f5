/*
 * Finds a powerup's icon name in its locked or unlocked form and offers the sprite names as one
 * list to walk through. Both hand out views of the header's string constants, which last as long
 * as the program, so callers may keep them.
 */
#include "presentation/art/UiSpriteNames.h"

namespace Quintara::Art {

std::string_view UiSpriteNames::PowerupIcon(std::string_view powerupName, bool locked) {
    struct Icons {
        std::string_view powerup, unlocked, lockedIcon;
    };
    // One row per powerup, matched by exact, case-sensitive name: "ErrorScan" with locked set
    // gives "powerup-error-scan-locked". A new powerup needs a row here, or its lookup falls
    // through to the empty view.
    static constexpr Icons icons[] = {
        {"ScatterReveal", PowerupScatterReveal, PowerupScatterRevealLocked},
        {"RandomLine", PowerupRandomLine, PowerupRandomLineLocked},
        {"ChooseLine", PowerupChooseLine, PowerupChooseLineLocked},
        {"ErrorScan", PowerupErrorScan, PowerupErrorScanLocked},
    };
    for (const auto& i : icons)
        if (i.powerup == powerupName) return locked ? i.lockedIcon : i.unlocked;
    return {};
}

const std::vector<std::string_view>& UiSpriteNames::All() {
    // Built once, on the first call, and shared by reference afterwards. The list is kept by hand:
    // a constant added to the header must be added here too, or code that walks the list will miss
    // it.
    static const std::vector<std::string_view> all = {
        IconPencil,
        IconCross,
        IconUndo,
        IconZoomIn,
        IconZoomOut,
        IconPause,
        IconHelp,
        IconLock,
        IconPlay,
        IconRestart,
        IconHome,
        IconLevels,
        IconCheck,
        IconShare,
        IconVideo,
        IconSkip,
        IconArrowLeft,
        IconArrowRight,
        IconPowerup,
        IconInfo,
        IconMap,
        IconSeasonal,
        IconSurprise,
        IconSettings,
        TouchRing,
        SplashBurst,
        LifeFull,
        LifeEmpty,
        Coin,
        Star,
        Crown,
        CrownEmpty,
        CrownLarge,
        Sparkle,
        PowerupScatterReveal,
        PowerupRandomLine,
        PowerupChooseLine,
        PowerupErrorScan,
        PowerupScatterRevealLocked,
        PowerupRandomLineLocked,
        PowerupChooseLineLocked,
        PowerupErrorScanLocked,
        Hand,
        BackgroundDefault,
        BackgroundPencil,
        BackgroundCross,
        Panel,
        Button,
        Chip,
        ClueStrip,
        DotFill,
        DotEmpty,
        HowToGoal,
        HowToClues,
        HowToCross,
        HowToLives,
        MapPath,
        MapNode,
        MapCloud,
        MedalBronze,
        MedalSilver,
        MedalGold,
        MedalBronzeLocked,
        MedalSilverLocked,
        MedalGoldLocked,
        DaySelector,
        IconCalendar,
        IconTimer,
        TutorialZuvo,
        TutorialZuvoTalk,
        TutorialBalloonTail,
        TutorialHandThumb,
        TutorialArrowDown,
        TutorialArrowUp,
        TutorialArrowLeft,
        TutorialArrowRight,
        TutorialSpotlightHole,
    };
    return all;
}

}  // namespace Quintara::Art
