#pragma once
#include <string>

#include "engine/assets/TextAsset.h"

namespace Engine {

// A JSON record (".json" entry), checked to be well-formed JSON when its bundle is read.
// `recordType` is the value of the record's top-level "$type" string, when it has one; game code
// uses it to tell apart the records of different types in one bundle.
class JsonAsset : public TextAsset {
public:
    JsonAsset(std::string path, std::string text, std::string recordType)
        : TextAsset(AssetKind::Json, std::move(path), std::move(text)), recordType_(std::move(recordType)) {}

    const std::string& recordType() const { return recordType_; }

private:
    std::string recordType_;
};

}  // namespace Engine
