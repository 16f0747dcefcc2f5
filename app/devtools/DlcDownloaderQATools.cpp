/*
 * Mirrors the downloader's state into plain label fields and report rows, which Draw then shows.
 * Refresh is the one place that reads the queue and rebuilds the labels; showing the panel,
 * tapping the button and the timer in Draw all lead to it. Rows are added and updated but not
 * removed here.
 */
#include "app/devtools/DlcDownloaderQATools.h"

#include <imgui.h>

#include <algorithm>

#include "app/devtools/QAPanelsTool.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Time.h"

namespace Quintara::QATools {

using Campaign::BackgroundPackageDownloader;

void DlcDownloaderQATools::OnShown() {
    shown_ = true;
    Refresh();
}

void DlcDownloaderQATools::FillReports() {
    // Rows are matched by package id, so a repeated refresh adds a row only for a package that has
    // none yet.
    for (const auto& [pack, report] : BackgroundPackageDownloader::DLCDownloadReports()) {
        const std::string id = pack ? pack->Id : "";
        if (std::none_of(Reports.begin(), Reports.end(), [&id](const auto& row) { return row->Name == id; })) {
            Reports.push_back(std::make_shared<UIDlcReport>());
            Reports.back()->Init(report);
        }
    }
}

void DlcDownloaderQATools::Refresh() {
    lastRefresh_ = Engine::Time::realtimeSinceStartup;
    const int queued = BackgroundPackageDownloader::DownloadQueueCount();
    const bool downloading = BackgroundPackageDownloader::IsDownloading();
    // An empty queue counts as completed even if the downloader still says it is downloading; the
    // button is then hidden too.
    if (queued == 0)
        QueueLabel = COMPLETED;
    else if (downloading)
        QueueLabel = "Downloads in queue: " + std::to_string(queued);
    else
        QueueLabel = NOT_DOWNLOADING;
    ButtonShown = queued > 0;
    ButtonLabel = downloading ? STOP : START;
    FillReports();
    for (auto& row : Reports) row->UpdateUI();
}

void DlcDownloaderQATools::ToggleDownload() {
    if (BackgroundPackageDownloader::IsDownloading())
        BackgroundPackageDownloader::Stop();
    else
        BackgroundPackageDownloader::Play();
    // Refreshing at once updates the labels and also restarts the one-second wait.
    Refresh();
}

void DlcDownloaderQATools::Draw() {
    if (shown_ && Engine::Time::realtimeSinceStartup - lastRefresh_ >= REFRESH_SECONDS) Refresh();
    ImGui::TextUnformatted(QueueLabel.c_str());
    if (ButtonShown) {
        ImGui::SameLine();
        if (ImGui::Button((ButtonLabel + "##downloads").c_str())) ToggleDownload();
        QAPanelsTool::Track("Downloads/Toggle");
    }
    ImGui::Separator();
    for (auto& row : Reports) row->Draw();
}

}  // namespace Quintara::QATools
