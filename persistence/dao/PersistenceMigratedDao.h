#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// Settings carried over from the previous app generation. No primary key: every insert adds a row.
class PersistenceMigratedDao {
public:
    std::string Locale;
    std::string LocaleFallback;
    bool PrivacyHasUserConsent = false;
    bool PrivacyHasUserResponse = false;
    std::string UserInfo;
    bool CloudSaveSync = false;
    std::string Toggles;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence
