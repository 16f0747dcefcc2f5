#pragma once
#include <string>

#include "app/devtools/IQATool.h"

namespace Quintara::QATools {

// Wins the open level at once (not as a skip).
class ForceCompleteQATools : public IQATool {
public:
    static constexpr const char* NOT_FOUND = "NonogramGraphics object not found.";

    std::string Name() const override { return "Level"; }
    void Draw() override;
    void ForceComplete();
};

// Runs the scatter-reveal rule on the open level's board.
class PowerupsQATool : public IQATool {
public:
    static constexpr const char* NOT_FOUND = "NonogramGraphics not found - QA Tool will not work";

    std::string Name() const override { return "Powerups"; }
    void Draw() override;
    void OnShown() override;
    void TestScatterSpray();
};

}  // namespace Quintara::QATools
