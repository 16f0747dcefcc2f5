/*
 * Defines the consent answers and their names for log lines. The numbers are what gets stored, so
 * changing one would change the meaning of saved answers.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace KVKit {

// The player's answer to the privacy question.
enum class UserConsentState : std::int32_t { NotAnswered = 0, Declined = 1, Accepted = 2 };

constexpr std::string_view ToString(UserConsentState state) {
    switch (state) {
        case UserConsentState::NotAnswered:
            return "NotAnswered";
        case UserConsentState::Declined:
            return "Declined";
        case UserConsentState::Accepted:
            return "Accepted";
    }
    // Reached only by a value outside the enumeration.
    return "Unknown";
}

}  // namespace KVKit
