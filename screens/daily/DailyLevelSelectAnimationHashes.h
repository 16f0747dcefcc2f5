#pragma once
#include "engine/anim/Animator.h"
#include "screens/daily/CalendarDayState.h"

namespace Quintara::Daily {

// The animator triggers of the day cells' states, named as the states.
struct DailyLevelSelectAnimationHashes {
    static inline const int Locked = Engine::Animator::StringToHash("Locked");
    static inline const int Unlocked = Engine::Animator::StringToHash("Unlocked");
    static inline const int OtherMonth = Engine::Animator::StringToHash("OtherMonth");
    static inline const int Unavailable = Engine::Animator::StringToHash("Unavailable");
    static inline const int Inactive = Engine::Animator::StringToHash("Inactive");

    // The trigger of a state; 0 for None.
    static int Of(CalendarDayState state);
};

}  // namespace Quintara::Daily
