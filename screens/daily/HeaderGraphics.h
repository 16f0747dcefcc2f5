#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Quintara::Daily {

// The daily calendar's header counter: completed daily levels over the levels released so far.
class HeaderGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> levelsCompletedHolderText;

    void UpdateLevelsCompletedHolder();
    // "{0:D4}/{1:D4}": 0012/1310.
    static std::string CounterText(int completed, int total);

protected:
    void Start() override { UpdateLevelsCompletedHolder(); }
};

}  // namespace Quintara::Daily
