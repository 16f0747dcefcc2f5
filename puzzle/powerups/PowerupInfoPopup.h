#pragma once
#include "persistence/dao/PowerupType.h"

namespace Quintara::Nonogram {

// Opens a powerup's information popup: records that its information was seen, then loads the
// popup's scene additively when the build has that scene (nothing more when it has not).
struct PowerupInfoPopup {
    static void OpenPopup(PowerupType type);
};

}  // namespace Quintara::Nonogram
