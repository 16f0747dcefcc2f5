/*
 * Reads a stored marker once to tell a first run, then answers from a static cache.
 */
#include "analytics/app/Install.h"

#include <string>

#include "framework/log/LogManagement.h"
#include "persistence/prefs/KVPlayerPrefs.h"

namespace KVKit {

bool Install::IsInstall() {
    if (!IS_INSTALL) {
        auto& prefs = prefs_ ? *prefs_ : Quintara::Persistence::KVPlayerPrefs::Instance();
        IS_INSTALL = !prefs.Get<bool>(NOT_FIRST_SESSION_PLAYER_PREFS, false);
        LogManagement::Log(
            "Install", std::string("Install initialized. Is New Installation? ") + (*IS_INSTALL ? "True" : "False"));
        // Written after the read, since setting it earlier would make a first run look like a
        // later one.
        prefs.Set<bool>(NOT_FIRST_SESSION_PLAYER_PREFS, true);
    }
    return *IS_INSTALL;
}

// Has no effect on a decision already cached; call it before the first IsInstall or after a reset.
void Install::UsePlayerPrefs(std::shared_ptr<Quintara::Persistence::IPlayerPrefs> prefs) { prefs_ = std::move(prefs); }

void Install::ResetForTesting() {
    IS_INSTALL.reset();
    prefs_.reset();
}

}  // namespace KVKit
