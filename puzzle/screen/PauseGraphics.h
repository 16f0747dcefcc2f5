#pragma once

namespace Quintara::Nonogram {

// The pause popup's open flag.
struct PauseGraphics {
    static inline bool InPause = false;
};

}  // namespace Quintara::Nonogram
