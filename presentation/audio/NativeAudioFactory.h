#pragma once
#include <memory>

#include "presentation/audio/INativeAudio.h"

namespace Quintara::Audio {

// The device probe of this build. Desktop builds have no native audio plugin, so the probe is
// the dummy one everywhere.
class NativeAudioFactory {
public:
    static std::shared_ptr<INativeAudio> CreateNativeAudio() { return std::make_shared<DummyNativeAudio>(); }
};

}  // namespace Quintara::Audio
