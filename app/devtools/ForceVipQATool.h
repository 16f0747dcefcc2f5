#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/devtools/IQATool.h"
#include "app/devtools/QAInput.h"

namespace Quintara::QATools {

// One credit of the credit store: its name without "kCredit", an input and a set button.
struct QACreditInputButton {
    std::string creditID;
    std::string label;
    QAInput input;
};

// Sets any credit of the credit store by hand (reason "QA Tools Test"). The VIP switches do
// nothing: every player is VIP.
class ForceVipQATool : public IQATool {
public:
    static constexpr const char* QA_TOOLS_TEST_REASON = "QA Tools Test";

    std::string Name() const override { return "Credits"; }
    void Draw() override;
    void OnShown() override;

    // One row per credit key, the input holding the value when it is above 0.
    void BuildRows();
    // Refuses an input that is not a whole number (logged).
    void SetCredits(QACreditInputButton& row);
    void ToggleVipStatus() {}
    void ToggleVipEnable() {}
    void DisableRemoveAds() {}

    std::vector<QACreditInputButton> rows;

private:
    bool built_ = false;
    bool vipStatus_ = false, vipEnable_ = false;
};

}  // namespace Quintara::QATools
