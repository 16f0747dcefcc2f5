/*
 * Takes the content build from reading to writing and gathers the outcome in one report. Content
 * faults are collected across the folders and the check before the run stops, so one run shows
 * them together, whereas the first failure to write ends it. Bundles are written before contact
 * sheets, and neither is written while a fault stands.
 */
#include "tools/contentbuild/ContentBuilder.h"

#include <exception>
#include <set>
#include <system_error>

#include "engine/assets/BundleReader.h"
#include "engine/core/OwnedFile.h"
#include "tools/contentbuild/ContentBundles.h"
#include "tools/contentbuild/ContentCheck.h"
#include "tools/contentbuild/ContentSources.h"

namespace Quintara::ContentBuild {

namespace fs = std::filesystem;

ContentBuilder::Report ContentBuilder::Run(const Options& options) {
    Report report;
    ContentSet content = ContentReader::Read(options.Content, report.Faults);
    for (const auto& more : options.MoreContent) {
        auto generated = ContentReader::Read(more, report.Faults);
        // Appended after the authored campaigns in option order, which then carries through to the
        // bundles and the manifest.
        for (auto& campaign : generated.Campaigns) content.Campaigns.push_back(std::move(campaign));
    }
    // Counted after the merge but before the check, so a report with faults still has its figures.
    report.Campaigns = static_cast<int>(content.Campaigns.size());
    report.Packages = content.PackageCount();
    report.Levels = content.LevelCount();
    ContentCheck::Run(content, report.Faults);
    // Without a bundle folder the run ends here, even when a sheets folder is given.
    if (!report.Faults.empty() || options.Bundles.empty()) return report;

    try {
        const auto bundles = ContentBundles::Plan(content, options.OtherBundles);
        std::set<std::string> names;
        // The planned names include the fallback and manifest bundles, so a bundle built elsewhere
        // cannot take one of those either.
        for (const auto& bundle : bundles) names.insert(bundle.Name);
        for (const auto& other : options.OtherBundles) {
            if (!Engine::BundleReader::IsValidBundleName(other) || names.contains(other)) {
                report.Error = "the other bundle \"" + other + "\" is not a usable name or is made here too";
                return report;
            }
        }
        if (!ContentBundles::Write(options.Bundles, bundles, options.OtherBundles, report.Error)) return report;
        // Filled only once the whole set is written; when a write fails midway, Written stays
        // empty.
        for (const auto& bundle : bundles) report.Written.push_back(bundle.Name);

        if (!options.Sheets.empty()) {
            std::error_code ec;
            fs::create_directories(options.Sheets, ec);
            for (const auto& campaign : content.Campaigns) {
                const fs::path sheet = options.Sheets / (campaign.BundleName + ".png");
                std::string problem;
                if (!Engine::OwnedFile::WriteAtomically(sheet, ContentBundles::ContactSheet(campaign).EncodePng(),
                                                        problem)) {
                    // The bundles are in place by now, so the report can hold both written names
                    // and an error; Succeeded() is then false.
                    report.Error = "cannot write " + sheet.string() + ": " + problem;
                    return report;
                }
            }
        }
    } catch (const std::exception& e) {
        report.Error = std::string("the build failed: ") + e.what();
    }
    return report;
}

}  // namespace Quintara::ContentBuild
