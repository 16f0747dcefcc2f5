#pragma once
#include <string_view>

namespace Quintara::Analytics {

// User-property names set on the default platforms; each value's name is the text sent.
enum class UserProperties {
    user_id,
    game_level,
    sc_current,
    stars_number,
    expert_stars_number,
    vip_status,
    current_screen,
};
std::string_view ToString(UserProperties value);

}  // namespace Quintara::Analytics
