#pragma once
#include <string>

#include "app/devtools/IQATool.h"

namespace Quintara::QATools {

// The ad-mediation debugger's button; no ad network runs in this edition, so it does nothing.
class MaxAdsQATools : public IQATool {
public:
    std::string Name() const override { return "Ads"; }
    void Draw() override;
    void OpenMediationDebugger() {}
};

// The daily campaign's panel: empty (the daily campaign is not registered).
class DailyProgressionQATools : public IQATool {
public:
    std::string Name() const override { return "Daily"; }
    void Draw() override {}
};

}  // namespace Quintara::QATools
