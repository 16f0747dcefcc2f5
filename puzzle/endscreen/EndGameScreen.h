#pragma once

namespace Engine {
class GameObject;
}

namespace Quintara::Nonogram {

class NonogramEndGame;

// Builds the end-of-level screen inside the puzzle scene, hidden until it plays: a full-screen
// panel over the level with the package's progress at the top, the result card (picture, name,
// times), the reward, the card of a package unlocked and the buttons; its master sequence, the
// progress timeline, the unlock timeline and the coin flight with their tracks.
//
// Layout (1080 x 1920 reference units, from the top of the safe area): progress card 32..272,
// result card 304..1184, reward chip around 1240, unlock card 1300..1540, buttons 160 high
// 32 above the bottom.
class EndGameScreen {
public:
    EndGameScreen() = delete;

    static constexpr const char* RevealImageTrackName = "Reveal Image Track";
    // Its canvas: over the level's controls (40 to 70), under the coin flights (90) and popups (100).
    static constexpr int SortingOrder = 80;
    // The master sequence's moments, in seconds.
    static constexpr double RevealStart = 0.2, RevealEnd = 1.4, TimesAt = 1.5, ProgressAt = 1.8, CoinsAt = 2.6,
                            UnlockAt = 3.0, MasterDuration = 3.4;

    static NonogramEndGame& Build(Engine::GameObject& parent);
};

}  // namespace Quintara::Nonogram
