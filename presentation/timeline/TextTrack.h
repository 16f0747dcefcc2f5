#pragma once
#include <memory>

#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"

namespace Quintara::Timeline {

// Counts the bound label from Start to End over the clip.
class TextTrack : public Engine::TimelineTrack {};

class TextIntLerpClip : public Engine::TimelineClipAsset {
public:
    int Start = 0;
    int End = 0;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class TextIntLerpBehaviour : public Engine::TimelineClipBehaviour {
public:
    int Start = 0;
    int End = 0;
    // The number shown at clip time t of duration d: the nearest integer, halfway to the even one.
    static int ValueAt(int start, int end, double t, double d);
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;
};

}  // namespace Quintara::Timeline
