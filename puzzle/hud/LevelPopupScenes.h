#pragma once

namespace Quintara::Nonogram {

// The popup scenes of the level screen, each loaded additively from its own bundle: the pause
// popup ("popup-pause"/"PopupPause"), the defeat popup ("popup-defeat-condition"/
// "PopupDefeatCondition") and the starting-powerup offer ("popup-powerup-offer"/
// "PopupPowerupOffer").
struct LevelPopupScenes {
    // Registers the three scenes with the engine's scene registry (again: replaces).
    static void RegisterScenes();
};

}  // namespace Quintara::Nonogram
