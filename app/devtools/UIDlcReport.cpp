/*
 * Keeps a copy of a package's download report and turns it into the texts and flags that Draw puts
 * on screen. Init stores the report and UpdateUI derives the fields from it; a finished download
 * calls UpdateUI again.
 */
#include "app/devtools/UIDlcReport.h"

#include <imgui.h>

#include "app/devtools/QAPanelsTool.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Debug.h"

namespace Quintara::QATools {

using Campaign::BackgroundPackageDownloader;
using Campaign::DLCStatus;

std::string UIDlcReport::StatusName(DLCStatus status) {
    switch (status) {
        case DLCStatus::InQueue:
            return "InQueue";
        case DLCStatus::Preloaded:
            return "Preloaded";
        case DLCStatus::Error:
            return "Error";
        case DLCStatus::NotLoaded:
            return "NotLoaded";
    }
    // A value outside the four named ones is shown as its number.
    return std::to_string(static_cast<int>(status));
}

void UIDlcReport::Init(const Campaign::PackDownloadReport& item) {
    report_ = item;
    UpdateUI();
}

void UIDlcReport::UpdateUI() {
    if (!report_) return;
    // The downloader replaces its report of a package at every attempt.
    const auto& reports = BackgroundPackageDownloader::DLCDownloadReports();
    // Without an entry for this package the row keeps the report it already has.
    if (const auto found = reports.find(report_->Pack); found != reports.end()) report_ = found->second;
    Name = report_->Pack ? report_->Pack->Id : "";
    Status = StatusName(report_->Status);
    ErrorShown = report_->Status == DLCStatus::Error;
    // An error text left in a report of another status is not shown.
    Error = ErrorShown ? report_->Error.value_or("") : "";
    DownloadButtonShown = report_->Status != DLCStatus::Preloaded;
}

// shared_from_this throws unless a shared_ptr already owns the row.
KVKit::Task<void> UIDlcReport::Download() { return DownloadRow(shared_from_this()); }

// Static, with the row as a parameter: the coroutine's frame keeps its own shared_ptr, where a
// member coroutine would hold only a bare this.
KVKit::Task<void> UIDlcReport::DownloadRow(std::shared_ptr<UIDlcReport> row) {
    if (!row->report_ || !row->report_->Pack) co_return;
    try {
        auto download = BackgroundPackageDownloader::DownloadNow(row->report_->Pack);
        co_await download;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[UIDlcReport] Download of " + row->Name + " failed: " + e.what());
        co_return;
    }
    row->UpdateUI();
}

void UIDlcReport::Draw() {
    ImGui::TextUnformatted(Name.c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(Status.c_str());
    if (DownloadButtonShown) {
        ImGui::SameLine();
        const std::string label = "Download##" + Name;
        // A press is ignored until the previous download has completed, so a row runs one at a
        // time.
        if (ImGui::Button(label.c_str()) && (!download_ || download_->IsCompleted())) download_ = Download();
        QAPanelsTool::Track("Downloads/" + Name + "/Download");
    }
    if (ErrorShown) ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.45f, 1.0f), "%s", Error.c_str());
}

}  // namespace Quintara::QATools
