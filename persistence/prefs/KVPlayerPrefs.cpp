/*
 * Holds the one preferences object behind the static facade, built on first use. A reference from
 * Instance stays valid only until SetInstance replaces the object, unless a pointer from
 * SharedInstance keeps it alive.
 */
#include "persistence/prefs/KVPlayerPrefs.h"

#include "persistence/prefs/KVDBPlayerPrefs.h"

namespace Quintara::Persistence {
namespace {
std::shared_ptr<IPlayerPrefs>& Stored() {
    static std::shared_ptr<IPlayerPrefs> instance = std::make_shared<KVDBPlayerPrefs>();
    return instance;
}
}  // namespace

IPlayerPrefs& KVPlayerPrefs::Instance() { return *Stored(); }

std::shared_ptr<IPlayerPrefs> KVPlayerPrefs::SharedInstance() { return Stored(); }

void KVPlayerPrefs::SetInstance(std::shared_ptr<IPlayerPrefs> instance) {
    Stored() = instance ? std::move(instance) : std::make_shared<KVDBPlayerPrefs>();
}

}  // namespace Quintara::Persistence
