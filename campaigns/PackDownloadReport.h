#pragma once
#include <memory>
#include <optional>
#include <string>

namespace Quintara::Campaign {

class PackageResourcesProvider;

enum class DLCStatus { InQueue = 0, Preloaded = 1, Error = 2, NotLoaded = 3 };

// The last attempt of the background package downloader at one package.
struct PackDownloadReport {
    PackDownloadReport(std::shared_ptr<PackageResourcesProvider> pack, DLCStatus status)
        : Pack(std::move(pack)), Status(status) {}

    std::shared_ptr<PackageResourcesProvider> Pack;
    DLCStatus Status;
    // The message of the error a failed load raised.
    std::optional<std::string> Error;
};

}  // namespace Quintara::Campaign
