#pragma once
#include <cstdint>
#include <string>

namespace OstrelLocalization::UI {

// The row of the older language database (table "LocalizationDao").
struct LocalizationDao {
    std::int32_t DatabaseInstance = 0;
    std::string CurrentLanguage;
};

}  // namespace OstrelLocalization::UI
