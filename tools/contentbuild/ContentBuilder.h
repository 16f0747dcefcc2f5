#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentbuild/ContentFault.h"

namespace Quintara::ContentBuild {

// The content build: reads the authored content, checks it (ContentCheck) and, only when no
// fault was found, writes the bundles (ContentBundles) and the contact sheets.
class ContentBuilder {
public:
    ContentBuilder() = delete;

    struct Options {
        std::filesystem::path Content;                   // the authored content folder
        std::vector<std::filesystem::path> MoreContent;  // generated content folders read beside it
        std::filesystem::path Bundles;                   // where the bundle files go; empty: check only
        std::filesystem::path Sheets;                    // where "<campaign>.png" contact sheets go; empty: none
        std::vector<std::string> OtherBundles;           // bundles built elsewhere that ship beside these
    };

    struct Report {
        int Campaigns = 0;
        int Packages = 0;
        int Levels = 0;
        std::vector<ContentFault> Faults;  // what is wrong with the content
        std::string Error;                 // a failure to write, when the content was sound
        std::vector<std::string> Written;  // the bundle names written

        bool Succeeded() const { return Faults.empty() && Error.empty(); }
    };

    static Report Run(const Options& options);
};

}  // namespace Quintara::ContentBuild
