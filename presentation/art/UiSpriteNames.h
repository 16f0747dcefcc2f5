#pragma once
#include <string_view>
#include <vector>

namespace Quintara::Art {

// The names of the UI sprites (assets/ui/sprites.json, docs/ART.md). Code names a sprite through
// these, never as a loose literal: a test checks that the build made every one of them.
struct UiSpriteNames {
    UiSpriteNames() = delete;

    // Glyphs, white, tinted by the scene.
    static constexpr std::string_view IconPencil = "icon-pencil";
    static constexpr std::string_view IconCross = "icon-cross";
    static constexpr std::string_view IconUndo = "icon-undo";
    static constexpr std::string_view IconZoomIn = "icon-zoom-in";
    static constexpr std::string_view IconZoomOut = "icon-zoom-out";
    static constexpr std::string_view IconPause = "icon-pause";
    static constexpr std::string_view IconHelp = "icon-help";
    static constexpr std::string_view IconLock = "icon-lock";
    static constexpr std::string_view IconPlay = "icon-play";  // resume
    static constexpr std::string_view IconRestart = "icon-restart";
    static constexpr std::string_view IconHome = "icon-home";      // the map
    static constexpr std::string_view IconLevels = "icon-levels";  // the level selection
    static constexpr std::string_view IconCheck = "icon-check";
    static constexpr std::string_view IconShare = "icon-share";  // share the screen
    static constexpr std::string_view IconVideo = "icon-video";  // watch an ad
    static constexpr std::string_view IconSkip = "icon-skip";    // skip the level
    static constexpr std::string_view IconArrowLeft = "icon-arrow-left";
    static constexpr std::string_view IconArrowRight = "icon-arrow-right";
    static constexpr std::string_view IconPowerup = "icon-powerup";
    static constexpr std::string_view IconInfo = "icon-info";
    static constexpr std::string_view IconMap = "icon-map";            // the menu bar's classic campaign
    static constexpr std::string_view IconSeasonal = "icon-seasonal";  // the menu bar's seasonal campaign
    static constexpr std::string_view IconSurprise = "icon-surprise";  // the surprise level's button
    static constexpr std::string_view IconSettings = "icon-settings";  // the map's settings button
    static constexpr std::string_view TouchRing = "touch-ring";
    static constexpr std::string_view SplashBurst = "splash-burst";

    // Full colour.
    static constexpr std::string_view LifeFull = "life-full";
    static constexpr std::string_view LifeEmpty = "life-empty";
    static constexpr std::string_view Coin = "coin";
    static constexpr std::string_view Star = "star";
    static constexpr std::string_view Crown = "crown";             // a completed package
    static constexpr std::string_view CrownEmpty = "crown-empty";  // the same in grey: not yet
    static constexpr std::string_view CrownLarge = "crown-large";  // the same at the size the map's crown flies at
    static constexpr std::string_view Sparkle = "sparkle";         // glyph, white: one particle of the star effect
    static constexpr std::string_view PowerupScatterReveal = "powerup-scatter-reveal";
    static constexpr std::string_view PowerupRandomLine = "powerup-random-line";
    static constexpr std::string_view PowerupChooseLine = "powerup-choose-line";
    static constexpr std::string_view PowerupErrorScan = "powerup-error-scan";
    static constexpr std::string_view PowerupScatterRevealLocked = "powerup-scatter-reveal-locked";
    static constexpr std::string_view PowerupRandomLineLocked = "powerup-random-line-locked";
    static constexpr std::string_view PowerupChooseLineLocked = "powerup-choose-line-locked";
    static constexpr std::string_view PowerupErrorScanLocked = "powerup-error-scan-locked";
    static constexpr std::string_view Hand = "hand";  // the tutorial's pointer; fingertip at (72, 10) from the top left

    // Backdrop tiles of the level screen (they tile seamlessly), by the selected tool.
    static constexpr std::string_view BackgroundDefault = "bg-default";
    static constexpr std::string_view BackgroundPencil = "bg-pencil";
    static constexpr std::string_view BackgroundCross = "bg-cross";

    // Sliced backings, white, tinted by the scene.
    static constexpr std::string_view Panel = "panel";
    static constexpr std::string_view Button = "button";
    static constexpr std::string_view Chip = "chip";
    static constexpr std::string_view ClueStrip = "clue-strip";

    // The page dots of the paged popups: the page shown and another page.
    static constexpr std::string_view DotFill = "dot-fill";
    static constexpr std::string_view DotEmpty = "dot-empty";
    // The pictures of the classic campaign's how-to pages.
    static constexpr std::string_view HowToGoal = "howto-goal";
    static constexpr std::string_view HowToClues = "howto-clues";
    static constexpr std::string_view HowToCross = "howto-cross";
    static constexpr std::string_view HowToLives = "howto-lives";
    // The campaign map: a stretch of its path (a sliced bar), a package's disc, the coming-soon
    // cloud.
    static constexpr std::string_view MapPath = "map-path";
    static constexpr std::string_view MapNode = "map-node";
    static constexpr std::string_view MapCloud = "map-cloud";
    // The daily calendar: the month progress's medals (each also greyed, not yet earned), the ring
    // round the selected day (white) and the calendar glyph (white).
    static constexpr std::string_view MedalBronze = "medal-bronze";
    static constexpr std::string_view MedalSilver = "medal-silver";
    static constexpr std::string_view MedalGold = "medal-gold";
    static constexpr std::string_view MedalBronzeLocked = "medal-bronze-locked";
    static constexpr std::string_view MedalSilverLocked = "medal-silver-locked";
    static constexpr std::string_view MedalGoldLocked = "medal-gold-locked";
    static constexpr std::string_view DaySelector = "day-selector";
    static constexpr std::string_view IconCalendar = "icon-calendar";
    static constexpr std::string_view IconTimer = "icon-timer";  // glyph, white: a best time
    // The tutorials: the mascot Zuvo (silent and talking), its balloon's tail (on the panel
    // backing), the demonstration hand's thumbs-up (tip at the pointing hand's fingertip), the
    // pointer arrow by the way it points, and the corners of the spotlight's hole (sliced, white).
    static constexpr std::string_view TutorialZuvo = "tutorial-zuvo";
    static constexpr std::string_view TutorialZuvoTalk = "tutorial-zuvo-talk";
    static constexpr std::string_view TutorialBalloonTail = "tutorial-balloon-tail";
    static constexpr std::string_view TutorialHandThumb = "tutorial-hand-thumb";
    static constexpr std::string_view TutorialArrowDown = "tutorial-arrow-down";
    static constexpr std::string_view TutorialArrowUp = "tutorial-arrow-up";
    static constexpr std::string_view TutorialArrowLeft = "tutorial-arrow-left";
    static constexpr std::string_view TutorialArrowRight = "tutorial-arrow-right";
    static constexpr std::string_view TutorialSpotlightHole = "tutorial-spotlight-hole";

    // A powerup's icon by its name ("ScatterReveal", "RandomLine", "ChooseLine", "ErrorScan", as
    // PowerupTypeInfo names them), unlocked or locked; empty for another name.
    static std::string_view PowerupIcon(std::string_view powerupName, bool locked);

    // Every name above.
    static const std::vector<std::string_view>& All();
};

}  // namespace Quintara::Art
