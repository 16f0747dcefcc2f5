/*
 * Checks a folder of level files and collects what is wrong in a Report instead of stopping at the
 * first bad level. Run lists the files, then takes each through reading, a comparison of ids, the
 * content check and the solver. A file that fails to read or has content problems skips the later
 * stages, while a repeated id does not.
 */
#include "tools/levelcheck/LevelFolderCheck.h"

#include <algorithm>
#include <exception>
#include <map>
#include <system_error>

#include "puzzle/levels/LevelConfigException.h"
#include "puzzle/levels/LevelConfigReader.h"
#include "puzzle/levels/LevelContentCheck.h"
#include "puzzle/levels/LevelSolver.h"

namespace Quintara::LevelCheck {

namespace {

namespace fs = std::filesystem;
using namespace Quintara::Nonogram;

// A picture as its rows, '#' for a picture cell, joined by '/'.
std::string Describe(const BidimensionalBooleanMatrix& picture) {
    std::string text;
    // Rows are separated, not terminated: a 2x2 diagonal gives "#./.#".
    for (int y = 0; y < picture.Height(); ++y) {
        if (y) text += '/';
        for (int x = 0; x < picture.Width(); ++x) text += picture.Get(x, y) ? '#' : '.';
    }
    return text;
}

// The problem alone, without the "Level '<name>': " the exception puts before it.
std::string ProblemOf(const LevelConfigException& error) {
    const std::string text = error.what();
    const std::string prefix = "Level '" + error.LevelName() + "': ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test; a
    // text without the prefix is returned whole.
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

std::vector<fs::path> LevelFiles(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> files;
    // A failed step sets the error and ends the loop, so the list may be partial; the caller must
    // look at the error first.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the report stable and decides which file
    // counts as the first user of an id.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string LevelFolderCheck::Fault::ToString() const {
    std::string text = File;
    text.append(": ");
    if (!Level.empty()) text.append("level '").append(Level).append("': ");
    return text.append(Problem);
}

LevelFolderCheck::Report LevelFolderCheck::Run(const fs::path& folder) {
    Report report;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        report.Faults.push_back({folder.string(), "", "the folder does not exist."});
        return report;
    }
    const auto files = LevelFiles(folder, error);
    // Tested before the empty list, or an unreadable folder would be reported as having no level
    // files.
    if (error) {
        report.Faults.push_back({folder.string(), "", "the folder cannot be read: " + error.message() + "."});
        return report;
    }
    if (files.empty()) {
        report.Faults.push_back({folder.string(), "", "no level files found."});
        return report;
    }

    std::map<std::string, std::string> fileOfId;
    for (const auto& path : files) {
        ++report.LevelFiles;
        const std::string file = path.lexically_relative(folder).generic_string();
        auto fault = [&](const std::string& level, const std::string& problem) {
            report.Faults.push_back({file, level, problem});
        };

        std::shared_ptr<BaseLevelConfig> level;
        try {
            level = LevelConfigReader::ReadFileUnchecked(path);
        } catch (const LevelConfigException& e) {
            fault(e.LevelName(), ProblemOf(e));
            continue;
        } catch (const std::exception& e) {
            fault(path.filename().string(), std::string("cannot be read: ") + e.what() + ".");
            continue;
        }
        // An id stays with the first file that used it, so a third file with the same id is also
        // reported against the first.
        const auto [known, added] = fileOfId.try_emplace(level->Id, file);
        if (!added) fault(level->Id, "the id is also used by " + known->second + ".");

        const auto problems = LevelContentCheck::Problems(*level);
        for (const auto& problem : problems) fault(level->Id, problem);
        if (!problems.empty()) continue;

        try {
            // Two solutions are enough to tell none, one and several apart.
            const auto solutions = LevelSolver::ForLevel(*level).Solve(2);
            if (solutions.empty()) {
                fault(level->Id, "no picture satisfies its clues.");
            } else if (solutions.size() > 1) {
                // Shows a picture other than the stored one: the second if the first equals it,
                // otherwise the first.
                const auto& other = solutions[0].values == level->Solution.values ? solutions[1] : solutions[0];
                fault(level->Id, "its clues have more than one solution; another is " + Describe(other) + ".");
            }
        } catch (const std::exception& e) {
            // A solver failure becomes a fault of this level, and the remaining files are still
            // checked.
            fault(level->Id, std::string("its clues cannot be solved: ") + e.what() + ".");
        }
    }
    return report;
}

}  // namespace Quintara::LevelCheck
