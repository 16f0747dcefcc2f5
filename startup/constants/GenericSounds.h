#pragma once
#include <string>

namespace Quintara::Constants {

// Sound keys the popup base plays when a popup opens and closes.
struct GenericSounds {
    GenericSounds() = delete;

    static inline const std::string PopupOpen = "snd_popup_in";
    static inline const std::string PopupClose = "snd_popup_out";
};

}  // namespace Quintara::Constants
