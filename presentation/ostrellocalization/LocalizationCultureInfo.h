#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace OstrelLocalization {

// One row of the device-language table: the language's full and short culture names and the
// engine's system-language value it stands for.
struct LocalizationCultureInfo {
    std::string FullName;
    std::string Name;
    Engine::SystemLanguage EngineLangType = Engine::SystemLanguage::Unknown;

    // The 42 rows, in the order the table is built.
    static const std::vector<LocalizationCultureInfo>& AllCultureInfos();
    // The row of a device language; nothing for a language without a row.
    static std::optional<LocalizationCultureInfo> Find(Engine::SystemLanguage language);
    // The row of the device's current system language, or nothing when the table has none.
    static std::optional<LocalizationCultureInfo> Current();
};

}  // namespace OstrelLocalization
