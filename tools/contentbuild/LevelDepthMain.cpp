// quintara-leveldepth table <content-folder> [--content <folder>]...
// quintara-leveldepth measure <picture.txt>...
// quintara-leveldepth deepen <picture.txt> <out.txt> [--rounds N] [--fraction F] [--min-share S]
//                            [--max-share S] [--budget B] [--edge-cost C] [--interior-cost C]
//                            [--hollow yes|no] [--mirror yes|no] [--tidiness T] [--steps N] [--seed N]
// quintara-leveldepth tidy <picture.txt> <out.txt> [--rounds N] [--fraction F] [--min-share S] [--max-share S]
//   table: every package's depth band, its median figures and each level's, in play order.
//   measure: each picture's rounds of line logic, round-1 fraction, painted share and whether
//   line logic solves it (then its clues have one solution).
//   deepen: edits the picture cell by cell towards the goal (DepthSearch) and writes the result,
//   the input's comment lines first; prints the figures before and after.
//   tidy: clears stray single cells and fills single holes (DepthSearch::Tidy) where the picture
//   keeps the goal; written and told as by deepen.
// Exits with 1 when a file cannot be read or written (or the goal is not reached by deepen),
// 2 on a wrong command line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/contentbuild/ContentSources.h"
#include "tools/contentbuild/DepthSearch.h"
#include "tools/contentbuild/LevelDepth.h"
#include "tools/contentbuild/PictureSource.h"

namespace {

using namespace Quintara::ContentBuild;

int Usage() {
    std::cerr << "usage: quintara-leveldepth table <content-folder> [--content <folder>]...\n"
                 "       quintara-leveldepth measure <picture.txt>...\n"
                 "       quintara-leveldepth deepen <picture.txt> <out.txt> [--rounds N] [--fraction F]"
                 " [--min-share S] [--max-share S] [--budget B] [--edge-cost C] [--interior-cost C]"
                 " [--hollow yes|no] [--mirror yes|no] [--tidiness T] [--steps N] [--seed N]\n"
                 "       quintara-leveldepth tidy <picture.txt> <out.txt> [--rounds N] [--fraction F]"
                 " [--min-share S] [--max-share S]\n";
    return 2;
}

std::string Figures(const LevelDepth& depth) {
    char text[96];
    std::snprintf(text, sizeof text, "%3d rounds  %.2f fixed at once  %.2f painted%s", depth.Rounds,
                  depth.RoundOneFraction, depth.FilledShare(), depth.Solved ? "" : "  NOT SOLVED BY LINE LOGIC");
    return text;
}

bool ReadPicture(const std::string& file, LevelPicture& picture, std::string& comment) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cout << file << ": cannot be read\n";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    PictureSource::Fault fault;
    auto read = PictureSource::Read(text.str(), fault);
    if (!read) {
        std::cout << file << ":" << fault.Line << ": " << fault.Problem << '\n';
        return false;
    }
    picture = std::move(*read);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line) && !line.empty() && line[0] == '#';) {
        const auto start = line.find_first_not_of("# ");
        comment += (comment.empty() ? "" : "\n") + (start == std::string::npos ? "" : line.substr(start));
    }
    return true;
}

int Table(const std::vector<std::string>& args) {
    std::vector<ContentFault> faults;
    ContentSet content = ContentReader::Read(args[1], faults);
    for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] != "--content") return Usage();
        auto more = ContentReader::Read(args[i + 1], faults);
        for (auto& campaign : more.Campaigns) content.Campaigns.push_back(std::move(campaign));
    }
    for (const auto& fault : faults) std::cout << fault.ToString() << '\n';
    std::printf("%-14s %6s %7s %9s %8s  %s\n", "package", "levels", "rounds", "fraction", "painted", "band");
    for (const auto& campaign : content.Campaigns) {
        for (const auto& package : campaign.Packages) {
            std::vector<double> rounds, fractions, shares;
            std::vector<std::string> rows;
            for (const auto& level : package.Levels) {
                if (level.Picture.Width == 0) continue;
                const auto depth = LevelDepth::Of(level.Picture.Solution());
                rounds.push_back(depth.Rounds);
                fractions.push_back(depth.RoundOneFraction);
                shares.push_back(depth.FilledShare());
                char row[160];
                std::snprintf(row, sizeof row, "    %-14s %-24s %2dx%-2d %s", level.Id.c_str(), level.Source.c_str(),
                              level.Picture.Width, level.Picture.Height, Figures(depth).c_str());
                rows.emplace_back(row);
            }
            const auto* band = DepthBand::ForPackage(package.Id);
            const double medianRounds = Median(rounds);
            const double medianFraction = Median(fractions);
            std::printf("%-14s %6zu %7.1f %9.2f %8.2f  %s%s\n", package.Id.c_str(), rounds.size(), medianRounds,
                        medianFraction, Median(shares), band ? band->ToString().c_str() : "(no band)",
                        band && !band->Holds(medianRounds, medianFraction) ? "  OUTSIDE" : "");
            if (package.Id.rfind("Dailies", 0) == 0) continue;  // generated: one a day, too many to list
            for (const auto& row : rows) std::cout << row << '\n';
        }
    }
    return faults.empty() ? 0 : 1;
}

int Deepen(const std::vector<std::string>& args) {
    DepthSearch::Goal goal;
    for (std::size_t i = 3; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return Usage();
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        try {
            if (key == "--rounds") {
                goal.Rounds = std::stoi(value);
            } else if (key == "--fraction") {
                goal.Fraction = std::stod(value);
            } else if (key == "--min-share") {
                goal.MinShare = std::stod(value);
            } else if (key == "--max-share") {
                goal.MaxShare = std::stod(value);
            } else if (key == "--budget") {
                goal.Budget = std::stod(value);
            } else if (key == "--edge-cost") {
                goal.EdgeCost = std::stoi(value);
            } else if (key == "--interior-cost") {
                goal.InteriorCost = std::stoi(value);
            } else if (key == "--tidiness") {
                goal.Tidiness = std::stod(value);
            } else if (key == "--mirror") {
                goal.Mirror = value == "yes";
            } else if (key == "--hollow") {
                goal.Hollow = value == "yes";
            } else if (key == "--steps") {
                goal.Steps = std::stoi(value);
            } else if (key == "--seed") {
                goal.Seed = static_cast<std::uint32_t>(std::stoul(value));
            } else {
                return Usage();
            }
        } catch (const std::exception&) {
            return Usage();
        }
    }
    LevelPicture picture;
    std::string comment;
    if (!ReadPicture(args[1], picture, comment)) return 1;
    const auto before = LevelDepth::Of(picture.Solution());
    std::cout << "before: " << Figures(before) << '\n';
    if (!before.Solved) return 1;
    const auto result = args[0] == "tidy" ? DepthSearch::Tidy(picture, goal) : DepthSearch::Deepen(picture, goal);
    std::cout << "after:  " << Figures(result.Depth) << "  (" << result.Changed << " cells changed, cost "
              << result.Cost << ")" << (result.Reached ? "" : "  goal not reached") << '\n';
    std::ofstream out(args[2], std::ios::binary);
    out << DepthSearch::SourceText(result.Picture, comment);
    if (!out) {
        std::cout << args[2] << ": cannot be written\n";
        return 1;
    }
    return result.Reached ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "table") return Table(args);
    if (args.size() >= 3 && (args[0] == "deepen" || args[0] == "tidy")) return Deepen(args);
    if (args.size() >= 2 && args[0] == "measure") {
        int status = 0;
        for (std::size_t i = 1; i < args.size(); ++i) {
            LevelPicture picture;
            std::string comment;
            if (!ReadPicture(args[i], picture, comment)) {
                status = 1;
                continue;
            }
            std::cout << args[i] << ": " << picture.Width << "x" << picture.Height << "  "
                      << Figures(LevelDepth::Of(picture.Solution())) << '\n';
        }
        return status;
    }
    return Usage();
}
