#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace Quintara::UI {

// Gives a group of auto-sized labels one font size, the smallest they chose: once the first
// frame has laid them out, auto-sizing is switched off on each and that size set.
class TextSizeNormalizer : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::Text>> texts;

    // The smallest size the labels that still exist use now; 0 when there are none.
    int SmallestFontSize() const;
    // Sets every label to the smallest size, auto-sizing off.
    void Normalize();

protected:
    void Start() override;

private:
    Engine::Routine NormalizeAfterFirstFrame();
};

}  // namespace Quintara::UI
