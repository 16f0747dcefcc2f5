/*
 * Turns a bare file name into a full path inside a folder named after the build's store.
 */
#include "persistence/KVFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/BuildConfig.h"
#include "persistence/PersistentDataFolder.h"

namespace KVKit {

std::string KVFile::GetPersistentFilePath(const std::string& fileName) {
    std::string store = BuildConfig::Get().StoreString();
    // Taking unsigned char matters: tolower is undefined for negative char values.
    std::transform(store.begin(), store.end(), store.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::filesystem::path folder = PersistentDataFolder::Get() / store;
    // An existing folder is fine; a failed creation throws filesystem_error.
    std::filesystem::create_directories(folder);
    return (folder / fileName).string();
}

}  // namespace KVKit
