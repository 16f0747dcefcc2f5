// The fuzz build has no engine runtime: archives are decoded against an explicit root, and
// the default data folder is a fixed path that is never written.
#include "persistence/files/PersistentDataFolder.h"

namespace Quintara::Persistence {

std::filesystem::path PersistentDataFolder::Get() { return "/data/quintara"; }
void PersistentDataFolder::Set(const std::filesystem::path&) {}

}  // namespace Quintara::Persistence
