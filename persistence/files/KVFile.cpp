/*
 * Turns a bare file name into a full path whose folder is ready for use; the file itself is not
 * created.
 */
#include "persistence/files/KVFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/app/BuildConfig.h"
#include "persistence/files/PersistentDataFolder.h"

namespace Quintara::Persistence {

std::string KVFile::GetPersistentFilePath(const std::string& fileName) {
    std::string store = KVKit::BuildConfig::Get().StoreString();
    // tolower is undefined for negative char values, hence the unsigned char parameter.
    std::transform(store.begin(), store.end(), store.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::filesystem::path folder = PersistentDataFolder::Get() / store;
    std::filesystem::create_directories(folder);
    return (folder / fileName).string();
}

}  // namespace Quintara::Persistence
