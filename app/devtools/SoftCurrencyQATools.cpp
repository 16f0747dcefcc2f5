#include "app/devtools/SoftCurrencyQATools.h"

#include <imgui.h>

#include "app/devtools/QAPanelsTool.h"
#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Debug.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "startup/services/GameServices.h"

#include <stdexcept>

namespace Quintara::QATools {
namespace {

std::optional<int> Amount(const QAInput& input) {
    const auto value = input.WholeNumber();
    if (!value || *value > 1000000000 || *value < -1000000000) {
        Engine::Debug::LogWarning("[SoftCurrencyQATools] Not a whole number: \"" + input.Text() + "\"");
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// The screen's coin counter counts to the new balance (an award by hand flies no coins to it).
void RefreshCounter() {
    auto animation = ServiceLocator::GameServices::GetService<Currency::ICurrencyAnimation>();
    if (!animation) return;
    try {
        animation->GetCurrentHolder().UpdateCurrencyValue();
    } catch (const std::out_of_range&) {
        // No counter on this screen.
    }
}

}  // namespace

void SoftCurrencyQATools::Add() {
    const auto value = Amount(amount);
    if (!value) return;
    Economy::SoftCurrencyLib::AwardSoftCurrency(*value, Economy::CreditsReasons::QATools);
    RefreshCounter();
}

void SoftCurrencyQATools::Remove() {
    const auto value = Amount(amount);
    if (!value) return;
    // The credit store refuses more than is held; the panel says so instead of failing the frame.
    try {
        Economy::SoftCurrencyLib::ConsumeSoftCurrency(*value, Economy::CreditsReasons::QATools);
        RefreshCounter();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[SoftCurrencyQATools] Not removed: ") + e.what());
    }
}

void SoftCurrencyQATools::Draw() {
    amount.Draw("Amount##coins", "Coins/Amount");
    if (ImGui::Button("Add##coins")) Add();
    QAPanelsTool::Track("Coins/Add");
    ImGui::SameLine();
    if (ImGui::Button("Remove##coins")) Remove();
    QAPanelsTool::Track("Coins/Remove");
}

}  // namespace Quintara::QATools
