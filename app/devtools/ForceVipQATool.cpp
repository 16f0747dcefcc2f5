/*
 * Lists the credit store's keys as rows of an input and a button, and writes a row's number back
 * to the store when its button is tapped. The rows are built once, on showing or at the first
 * draw, so an input holds what was typed, not later changes of the store.
 */
#include "app/devtools/ForceVipQATool.h"

#include <imgui.h>

#include <cmath>

#include "app/devtools/QAPanelsTool.h"
#include "economy/KVShop.h"
#include "economy/credits/ICredits.h"
#include "engine/core/Debug.h"

namespace Quintara::QATools {

void ForceVipQATool::OnShown() {
    if (!built_) BuildRows();
}

void ForceVipQATool::BuildRows() {
    rows.clear();
    built_ = true;
    auto credits = Economy::KVShop::Credits();
    if (!credits) return;
    for (const auto& key : credits->CreditKeys()) {
        QACreditInputButton row;
        row.creditID = key;
        row.label = key;
        // 7 is the length of "kCredit": "kCreditHints" becomes "Hints", while a key without it
        // keeps its full name.
        if (const auto at = row.label.find("kCredit"); at != std::string::npos) row.label.erase(at, 7);
        const double value = credits->GetCreditValue(key);
        // The field takes whole numbers only, so the value is rounded: 12.5 is shown as 13.
        if (value > 0) row.input.Set(std::to_string(static_cast<long long>(std::llround(value))));
        rows.push_back(std::move(row));
    }
}

void ForceVipQATool::SetCredits(QACreditInputButton& row) {
    auto credits = Economy::KVShop::Credits();
    const auto value = row.input.WholeNumber();
    if (!credits || !value) {
        Engine::Debug::LogWarning("[ForceVipQATool] " + row.creditID + " not set: \"" + row.input.Text() + "\"");
        return;
    }
    // A refusal by the store is logged here, so the exception does not escape into the middle of
    // the frame's drawing.
    try {
        credits->SetCredits(row.creditID, static_cast<double>(*value), QA_TOOLS_TEST_REASON);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[ForceVipQATool] " + row.creditID + " not set: " + e.what());
    }
}

void ForceVipQATool::Draw() {
    if (!built_) BuildRows();
    if (ImGui::Checkbox("VIP status", &vipStatus_)) ToggleVipStatus();
    ImGui::SameLine();
    if (ImGui::Checkbox("VIP enabled", &vipEnable_)) ToggleVipEnable();
    for (auto& row : rows) {
        row.input.Draw(("##" + row.creditID).c_str(), "Credits/" + row.creditID + "/Input");
        ImGui::SameLine();
        if (ImGui::Button(("Set " + row.label + "##" + row.creditID).c_str())) SetCredits(row);
        QAPanelsTool::Track("Credits/" + row.creditID + "/Set");
    }
}

}  // namespace Quintara::QATools
