#pragma once
#include "app/devtools/IQATool.h"
#include "app/devtools/QAInput.h"

namespace Quintara::QATools {

// Adds soft currency to the player or takes it away, with the reason "QA Tools".
class SoftCurrencyQATools : public IQATool {
public:
    std::string Name() const override { return "Coins"; }
    void Draw() override;

    QAInput amount;
    // Both refuse an amount that is not a whole number (logged) and change nothing.
    void Add();
    void Remove();
};

}  // namespace Quintara::QATools
