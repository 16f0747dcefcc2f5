#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace Engine {

// A text or raw-bytes entry of a bundle (".txt", ".csv", ".bytes" and any unknown extension).
class TextAsset : public Asset {
public:
    TextAsset(std::string path, std::string bytes) : TextAsset(AssetKind::Text, std::move(path), std::move(bytes)) {}

    // The entry's bytes as stored (text is UTF-8).
    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }

protected:
    TextAsset(AssetKind kind, std::string path, std::string bytes)
        : Asset(kind, std::move(path)), bytes_(std::move(bytes)) {}
    void ReleasePayload() override {
        bytes_.clear();
        bytes_.shrink_to_fit();
    }

private:
    std::string bytes_;
};

}  // namespace Engine
