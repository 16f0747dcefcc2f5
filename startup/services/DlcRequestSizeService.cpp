/*
 * Adds up metadata sizes until the first bundle arrives, then reports the total through
 * GameInitialization. One flag closes both paths, so later metadata no longer changes the sum and
 * later bundles report nothing.
 */
#include "startup/services/DlcRequestSizeService.h"

#include <cmath>
#include <cstdio>

#include "startup/boot/GameInitialization.h"

namespace Quintara::Initialization {

void DlcRequestSizeService::MetadataFetched(const DLCMetadata& metadata) {
    if (hasSizeAlreadyBeenShown) return;
    metadataTotalRawSize += metadata.RawSize;
}

void DlcRequestSizeService::DLCFetched(const std::shared_ptr<DlcAssetBundle>&) {
    if (hasSizeAlreadyBeenShown) return;
    hasSizeAlreadyBeenShown = true;
    ShowSizeOnInitializationScene();
}

void DlcRequestSizeService::ShowSizeOnInitializationScene() {
    GameInitialization::ReportCurrentTask(SizeDescription());
}

std::string DlcRequestSizeService::MetadataTotalRawSizeToMegabytes() const {
    // The metadata's figure is a byte count; it is shown as megabytes, trailing zeros dropped.
    const double megabytes = static_cast<double>(metadataTotalRawSize) / BYTES_TO_KBYTES / KBYTES_TO_MEGABYTES;
    char text[64];
    // Two decimals are always printed, so the trimming below stops at the point: 1572864 bytes
    // give "1.50" and then "1.5", while 100 megabytes give "100.00" and then "100", keeping the
    // whole number's zeros.
    std::snprintf(text, sizeof text, "%.2f", megabytes);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    // A tiny negative total prints as "-0.00" and trims to "-0".
    if (out == "-0") out = "0";
    return out + "MB";
}

}  // namespace Quintara::Initialization
