#pragma once
#include <string>

#include "app/devtools/IQATool.h"

namespace Quintara::QATools {

// Slows down or speeds up the engine's time; the time scale returns to 1 when the tool goes.
class TimescaleQATool : public IQATool {
public:
    ~TimescaleQATool() override;
    std::string Name() const override { return "Timescale"; }
    void Draw() override;

    void SetTimescale(float value);
    // "Timescale: {0:0.0}".
    std::string Label() const;

    float sliderValue = 1.0f;
};

}  // namespace Quintara::QATools
