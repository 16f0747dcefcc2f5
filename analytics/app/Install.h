#pragma once
#include <memory>
#include <optional>

namespace Quintara::Persistence {
class IPlayerPrefs;
}

namespace KVKit {

// Whether this run is the first one of the installation, decided once per run from the typed
// preference "notFirstSession", which the first decision sets.
class Install {
public:
    static constexpr const char* NOT_FIRST_SESSION_PLAYER_PREFS = "notFirstSession";

    // Decides on first use (logging "Install initialized. Is New Installation? True/False").
    static bool IsInstall();
    // The preferences the decision reads (the framework's own unless replaced; tests).
    static void UsePlayerPrefs(std::shared_ptr<Quintara::Persistence::IPlayerPrefs> prefs);
    // Forgets this run's decision (tests).
    static void ResetForTesting();

private:
    static inline std::optional<bool> IS_INSTALL;
    static inline std::shared_ptr<Quintara::Persistence::IPlayerPrefs> prefs_;
};

}  // namespace KVKit
