#pragma once
#include <memory>

#include "persistence/prefs/IPlayerPrefs.h"

namespace Quintara::Persistence {

// The static facade of the typed preferences.
class KVPlayerPrefs {
public:
    // A KVDBPlayerPrefs unless replaced.
    static IPlayerPrefs& Instance();
    // The same preferences, shared with whoever keeps them (a fixture runner).
    static std::shared_ptr<IPlayerPrefs> SharedInstance();
    // Replaces the preferences behind the facade (tests); null restores the database ones.
    static void SetInstance(std::shared_ptr<IPlayerPrefs> instance);

    template <class T>
    static void Set(const std::string& id, const T& value) {
        Instance().Set(id, value);
    }
    template <class T>
    static T Get(const std::string& id, const T& defaultValue) {
        return Instance().Get(id, defaultValue);
    }
    static void DeleteValue(const std::string& id) { Instance().DeleteValue(id); }
    static bool HasKey(const std::string& id) { return Instance().HasKey(id); }
    static std::vector<KVUserPrefs> GetAllUserPrefs() { return Instance().GetAllUserPrefs(); }
};

}  // namespace Quintara::Persistence
