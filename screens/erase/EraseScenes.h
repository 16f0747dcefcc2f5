#pragma once

namespace Quintara::Erase {

// The erase-mode event's scenes: the event map ("map-event"/"MapEvent") with its button, the
// reward popup ("popup-reward-erased-level") and the event's how-to popup
// ("popup-tutorial-erased-level").
class EraseScenes {
public:
    static void RegisterScenes();

    // The event's picture: rows of a 7 x 7 board, '#' a cell of the picture, '+' a cell still to
    // erase, '.' an erased one.
    static constexpr const char* PictureRows[7] = {".##.##.", "#######", "##+####", "+#####+",
                                                   ".#####.", "..###+.", "...#..."};
};

}  // namespace Quintara::Erase
