// quintara-contentbuild check <content-folder> [--content <folder>]...
// quintara-contentbuild build <content-folder> <bundle-folder> [--sheets <folder>] [--ship <bundle>[,<bundle>...]]
//                             [--content <folder>]...
// quintara-contentbuild generate-dailies <folder> <months>
//   check: reads and checks the authored content, prints one line per fault.
//   build: the same, then writes the bundles into the bundle folder and a contact sheet per
//   campaign into the sheets folder; --ship names a bundle built elsewhere that the manifest lists.
//   --content adds the campaigns of another content folder (generated content) to the set.
//   generate-dailies: writes the daily campaign's months from January 2017 into <folder>/dailies.
// Exits with 1 when the content has a fault or cannot be written, 2 on a wrong command line.
#include <iostream>
#include <string>
#include <vector>

#include "tools/contentbuild/ContentBuilder.h"
#include "tools/contentbuild/DailiesGenerator.h"

namespace {

int Usage() {
    std::cerr << "usage: quintara-contentbuild check <content-folder> [--content <folder>]...\n"
                 "       quintara-contentbuild build <content-folder> <bundle-folder> [--sheets <folder>]"
                 " [--ship <bundle>[,<bundle>...]]... [--content <folder>]...\n"
                 "       quintara-contentbuild generate-dailies <folder> <months>\n";
    return 2;
}

std::string Count(std::size_t amount, const std::string& noun) {
    return std::to_string(amount) + " " + noun + (amount == 1 ? "" : "s");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "generate-dailies") {
        int months = 0;
        try {
            months = std::stoi(args[2]);
        } catch (const std::exception&) {
            return Usage();
        }
        std::string error;
        if (!Quintara::ContentBuild::DailiesGenerator::Write(args[1], months, error)) {
            std::cout << "quintara-contentbuild: " << error << '\n';
            return 1;
        }
        return 0;
    }
    if (args.size() < 2 || (args[0] != "check" && args[0] != "build")) return Usage();
    Quintara::ContentBuild::ContentBuilder::Options options;
    options.Content = args[1];
    {
        const bool check = args[0] == "check";
        if (!check && args.size() < 3) return Usage();
        if (!check) options.Bundles = args[2];
        for (std::size_t i = check ? 2 : 3; i < args.size(); i += 2) {
            if (i + 1 >= args.size()) return Usage();
            if (args[i] == "--content") {
                options.MoreContent.emplace_back(args[i + 1]);
            } else if (check) {
                return Usage();
            } else if (args[i] == "--sheets") {
                options.Sheets = args[i + 1];
            } else if (args[i] == "--ship") {
                // One name or several, comma-separated; an empty value names none.
                std::string names = args[i + 1] + ",";
                for (std::size_t cut; (cut = names.find(',')) != std::string::npos; names.erase(0, cut + 1)) {
                    if (cut > 0) options.OtherBundles.push_back(names.substr(0, cut));
                }
            } else {
                return Usage();
            }
        }
    }

    const auto report = Quintara::ContentBuild::ContentBuilder::Run(options);
    for (const auto& fault : report.Faults) std::cout << options.Content.string() << "/" << fault.ToString() << '\n';
    if (!report.Error.empty()) std::cout << "quintara-contentbuild: " << report.Error << '\n';
    std::cout << "quintara-contentbuild: " << Count(report.Levels, "level") << " in "
              << Count(report.Packages, "package") << " of " << Count(report.Campaigns, "campaign") << ", "
              << Count(report.Faults.size(), "fault");
    if (!report.Written.empty()) std::cout << ", " << Count(report.Written.size(), "bundle") << " written";
    std::cout << '\n';
    return report.Succeeded() ? 0 : 1;
}
