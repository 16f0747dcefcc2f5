#pragma once
#include <optional>
#include <string>

namespace KVKit {

// Whole objects stored as JSON text by key (the framework database's serialized-object table
// behind the object serializer). The framework's own modules reach their storage through it.
class IKVJsonStore {
public:
    virtual ~IKVJsonStore() = default;
    // Stores json under key, replacing what was there.
    virtual void SaveJson(const std::string& key, const std::string& json) = 0;
    // The text stored under key; nothing when there is none.
    virtual std::optional<std::string> LoadJson(const std::string& key) = 0;
};

}  // namespace KVKit
