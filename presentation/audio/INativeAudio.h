#pragma once

namespace Quintara::Audio {

// The device's audio situation, as a native plugin reports it.
class INativeAudio {
public:
    virtual ~INativeAudio() = default;
    virtual bool IsUsingEarphones() = 0;
    // The media volume as a fraction of full volume.
    virtual double GetVolume() = 0;
    // Whether another app plays sound.
    virtual bool HasBackGroundSoundPlaying() = 0;
};

// The probe of platforms without a native plugin: no earphones, volume 0, no other sound.
class DummyNativeAudio : public INativeAudio {
public:
    bool IsUsingEarphones() override { return false; }
    double GetVolume() override { return 0.0; }
    bool HasBackGroundSoundPlaying() override { return false; }
};

}  // namespace Quintara::Audio
