/*
 * Drives the engine's global time scale from a slider: Draw hands a moved value to SetTimescale,
 * which stores it in the tool and the engine alike.
 */
#include "app/devtools/TimescaleQATool.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "app/devtools/QAPanelsTool.h"
#include "engine/core/Time.h"

namespace Quintara::QATools {

TimescaleQATool::~TimescaleQATool() { Engine::Time::timeScale = 1.0f; }

void TimescaleQATool::SetTimescale(float value) {
    sliderValue = value;
    Engine::Time::timeScale = value;
}

std::string TimescaleQATool::Label() const {
    // For 0.25 the product 2.5 rounds to 3 and prints as 0.3; "%.1f" alone would print 0.2.
    char text[32];
    // One decimal, halves rounded away from zero.
    std::snprintf(text, sizeof text, "Timescale: %.1f", std::round(static_cast<double>(sliderValue) * 10.0) / 10.0);
    return text;
}

void TimescaleQATool::Draw() {
    float value = sliderValue;
    if (ImGui::SliderFloat("##timescale", &value, 0.0f, 4.0f, "")) SetTimescale(value);
    QAPanelsTool::Track("Timescale/Slider");
    ImGui::SameLine();
    ImGui::TextUnformatted(Label().c_str());
}

}  // namespace Quintara::QATools
