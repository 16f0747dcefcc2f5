#pragma once
#include <memory>
#include <optional>
#include <string>

#include "campaigns/PackDownloadReport.h"
#include "framework/async/Task.h"

namespace Quintara::QATools {

// One row of the download panel: a package's id, its download status and, after a failure, the
// error, with a button that downloads the package at once.
class UIDlcReport : public std::enable_shared_from_this<UIDlcReport> {
public:
    // Binds the row to a report and shows it.
    void Init(const Campaign::PackDownloadReport& item);
    // Shows the downloader's current report of the row's package again.
    void UpdateUI();
    // The download button: downloads the package now, then shows its report; a failed download
    // ends before the refresh. The row stays alive until the download ends (it is held shared).
    KVKit::Task<void> Download();
    void Draw();

    // What the row shows.
    std::string Name;
    std::string Status;
    std::string Error;
    bool ErrorShown = false;
    bool DownloadButtonShown = false;

    static std::string StatusName(Campaign::DLCStatus status);

private:
    static KVKit::Task<void> DownloadRow(std::shared_ptr<UIDlcReport> row);

    std::optional<Campaign::PackDownloadReport> report_;
    std::optional<KVKit::Task<void>> download_;
};

}  // namespace Quintara::QATools
