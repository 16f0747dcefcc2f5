#pragma once
#include <memory>

#include "persistence/json/IKVObjectSerializer.h"

namespace Quintara::Persistence {

// Stores objects as KVObjectToDisk rows of the framework database.
class KVObjectSerializer : public IKVObjectSerializer {
public:
    static KVObjectSerializer& Instance();

    void SaveJson(const std::string& key, const std::string& json) override;
    std::optional<std::string> LoadJson(const std::string& key) override;

protected:
    void LogNullObject() override;
    void LogUnreadable(const std::string& key, const std::string& error) override;
};

}  // namespace Quintara::Persistence
