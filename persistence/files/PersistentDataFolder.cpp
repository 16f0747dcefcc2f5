#include "persistence/files/PersistentDataFolder.h"

#include <mutex>

#include "engine/core/Application.h"

namespace Quintara::Persistence {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::filesystem::path& Stored() {
    static std::filesystem::path p;
    return p;
}

}  // namespace

std::filesystem::path PersistentDataFolder::Get() {
    {
        std::lock_guard lock(Mutex());
        if (!Stored().empty()) return Stored();
    }
    return Engine::Application::PersistentDataPath();
}

void PersistentDataFolder::Set(const std::filesystem::path& folder) {
    std::lock_guard lock(Mutex());
    Stored() = folder;
}

}  // namespace Quintara::Persistence
