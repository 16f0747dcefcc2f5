#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/devtools/IQATool.h"
#include "app/devtools/UIDlcReport.h"

namespace Quintara::QATools {

// Watches the background package downloader: its queue, a start/stop switch and one report row
// per package it has reported on, refreshed every second while the panel is shown.
class DlcDownloaderQATools : public IQATool {
public:
    static constexpr const char* QUEUE_FORMAT = "Downloads in queue: {0}";
    static constexpr const char* COMPLETED = "Downloads completed";
    static constexpr const char* NOT_DOWNLOADING = "Not downloading";
    static constexpr const char* START = "Start";
    static constexpr const char* STOP = "Stop";
    static constexpr double REFRESH_SECONDS = 1.0;

    std::string Name() const override { return "Downloads"; }
    void Draw() override;
    void OnShown() override;
    void OnHidden() override { shown_ = false; }

    void Refresh();
    void ToggleDownload();

    std::string QueueLabel;
    std::string ButtonLabel;
    bool ButtonShown = false;
    std::vector<std::shared_ptr<UIDlcReport>> Reports;

private:
    // One row per report of the downloader, new packages added at the end.
    void FillReports();
    bool shown_ = false;
    double lastRefresh_ = 0;
};

}  // namespace Quintara::QATools
