#pragma once
#include <string>

namespace KVKit {

class KVFile {
public:
    // <persistent data folder>/<store name in lower case>/<fileName>; creates the store folder.
    static std::string GetPersistentFilePath(const std::string& fileName);
};

}  // namespace KVKit
