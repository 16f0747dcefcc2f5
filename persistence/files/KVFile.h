#pragma once
#include <string>

namespace Quintara::Persistence {

class KVFile {
public:
    // <persistent data folder>/<store name in lower case>/<fileName>; creates the store folder.
    static std::string GetPersistentFilePath(const std::string& fileName);
};

}  // namespace Quintara::Persistence
