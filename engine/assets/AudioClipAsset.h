#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace Engine {

enum class AudioClipFormat { Wav, Ogg };

// A sound (".wav" or ".ogg" entry), kept as its encoded bytes for the audio module to decode.
class AudioClipAsset : public Asset {
public:
    AudioClipAsset(std::string path, std::string bytes, AudioClipFormat format)
        : Asset(AssetKind::AudioClip, std::move(path)), bytes_(std::move(bytes)), format_(format) {}

    const std::string& bytes() const { return bytes_; }
    AudioClipFormat format() const { return format_; }

protected:
    void ReleasePayload() override {
        bytes_.clear();
        bytes_.shrink_to_fit();
    }

private:
    std::string bytes_;
    AudioClipFormat format_;
};

}  // namespace Engine
