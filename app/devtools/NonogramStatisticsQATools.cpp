/*
 * Keeps one copy of the statistics row in memory, shows its counter and writes it back when Save
 * is tapped. Load fills the copy on showing, and Draw and Save call it when there is none yet, so
 * both can count on a row being there.
 */
#include "app/devtools/NonogramStatisticsQATools.h"

#include <imgui.h>

#include <chrono>
#include <cstdio>

#include "app/devtools/QAPanelsTool.h"
#include "engine/core/Debug.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/analytics/NonogramStatisticsDaoChangedSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::QATools {

// The sign is printed apart from the padding, so at least three digits remain: 7 gives "007", -5
// gives "-005" and 1234 stays "1234".
std::string NonogramStatisticsQATools::CounterText(int counter) {
    char text[24];
    std::snprintf(text, sizeof text, counter < 0 ? "-%03d" : "%03d", counter < 0 ? -counter : counter);
    return text;
}

void NonogramStatisticsQATools::Load() {
    statistics_.reset();
    if (auto database = Persistence::DatabaseUtils::LocateDatabase())
        statistics_ = database->GetObjectOrDefault<Persistence::NonogramStatisticsDao>(
            "Id", Persistence::NonogramStatisticsDao::UniqueId);
    // The fresh row, created with the current Unix time in seconds, exists only in memory until
    // Save stores it.
    if (!statistics_) {
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        statistics_ = Persistence::NonogramStatisticsDao::Create(static_cast<int>(now));
    }
    valueLabel = CounterText(statistics_->CrossUsageCounter);
}

void NonogramStatisticsQATools::Save() {
    const auto value = input.WholeNumber();
    // These bounds keep the value within an int and leave out the smallest one, which CounterText
    // could not negate.
    if (!value || *value > 2147483647 || *value < -2147483647) {
        Engine::Debug::LogWarning("[NonogramStatisticsQATools] Not a whole number: \"" + input.Text() + "\"");
        return;
    }
    if (!statistics_) Load();
    statistics_->CrossUsageCounter = static_cast<int>(*value);
    // Stored before the signal goes out, so a listener that reads the database finds the new
    // counter.
    if (auto database = Persistence::DatabaseUtils::LocateDatabase()) database->InsertData(*statistics_);
    if (auto signals = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        signals->Dispatch(Analytics::NonogramStatisticsDaoChangedSignal());
    valueLabel = CounterText(statistics_->CrossUsageCounter);
}

void NonogramStatisticsQATools::Draw() {
    if (!statistics_) Load();
    ImGui::Text("Cross usage: %s", valueLabel.c_str());
    input.Draw("##crossusage", "Statistics/Input");
    ImGui::SameLine();
    if (ImGui::Button("Save##statistics")) Save();
    QAPanelsTool::Track("Statistics/Save");
}

}  // namespace Quintara::QATools
