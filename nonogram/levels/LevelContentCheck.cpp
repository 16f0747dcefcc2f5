/*
 * Gathers the faults of a level as sentences, which Require joins into one exception. Problems
 * tests the id and price first, then the shape of the solution, and goes on to the clues only when
 * the shape is right, because that step reads cells by coordinates. Stored clues are not judged by
 * rules of their own: the groups are worked out again from the solution and must equal the stored
 * segments. Clues carry no line number, so a running sum of their line counts tells which lines
 * each one covers.
 */
#include "nonogram/levels/LevelContentCheck.h"

#include "nonogram/clues/ExpertLineClue.h"
#include "nonogram/levels/ExpertLevelConfig.h"
#include "nonogram/levels/LevelConfigException.h"

namespace Quintara::Nonogram {

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal prepended to a string.
std::string Describe(const ExpertSegment& s) {
    // Gives for example "(3, 0, 1)" for three painted cells spanning both lines of a clue.
    std::string text(1, '(');
    text.append(std::to_string(s.PaintedCellCount())).append(", ");
    text.append(std::to_string(s.BeginLine)).append(", ");
    text.append(std::to_string(s.EndLine)).append(")");
    return text;
}

std::string Describe(const std::vector<ExpertSegment>& segments) {
    std::string text(1, '[');
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i) text.append(" ");
        text.append(Describe(segments[i]));
    }
    return text.append("]");
}

// Checks the clues of one direction against the solution; the solution is known sound.
void CheckExpertClues(const BidimensionalBooleanMatrix& solution, const std::vector<ExpertClue>& clues, LineType type,
                      std::vector<std::string>& problems) {
    const bool columns = type == LineType::Column;
    const char* kind = columns ? "column" : "row";
    const int lineAmount = columns ? solution.Width() : solution.Height();
    const int length = columns ? solution.Height() : solution.Width();
    int covered = 0;
    for (std::size_t n = 0; n < clues.size(); ++n) {
        const ExpertClue& clue = clues[n];
        const std::string where = std::string(kind) + " clue " + std::to_string(n);
        // Where a later clue starts depends on this count, so a wrong one ends the check of the
        // whole direction.
        if (clue.LineCount != 1 && clue.LineCount != 2) {
            problems.push_back(where + " covers " + std::to_string(clue.LineCount) + " lines; 1 or 2 are allowed.");
            return;
        }
        // Must come before the comparison below, which would otherwise read cells outside the
        // board.
        if (covered + clue.LineCount > lineAmount) {
            problems.push_back(where + " reaches past the last " + kind + ".");
            return;
        }
        bool segmentsSound = true;
        for (const auto& segment : clue.Segments) {
            const bool linesValid =
                segment.BeginLine >= 0 && segment.EndLine <= clue.LineCount - 1 && segment.BeginLine <= segment.EndLine;
            if (segment.PaintedCellCount() < 1 || !linesValid) {
                problems.push_back(where + " has an invalid segment " + Describe(segment) + ".");
                // The loop goes on so that each bad segment of the clue is reported, but the
                // comparison with the solution is then skipped.
                segmentsSound = false;
            }
        }
        if (segmentsSound) {
            const int first = covered;
            auto groups = ExpertLineClue::FindGroups(
                clue.LineCount, length,
                [&](int line, int pos) {
                    // Get takes the column first, so the line of the clue is the first argument
                    // for columns and the second for rows.
                    return columns ? solution.Get(first + line, pos) : solution.Get(pos, first + line);
                },
                [](int, int) { return false; });
            std::vector<ExpertSegment> expected;
            for (const auto& group : groups) expected.push_back(group.segment);
            // The vectors compare element by element, so the right segments in another order are a
            // mismatch too.
            if (expected != clue.Segments) {
                problems.push_back(where + " says " + Describe(clue.Segments) + " but the solution gives " +
                                   Describe(expected) + ".");
            }
        }
        // Counted even when the segments were bad, which keeps the following clues matched to
        // their own lines.
        covered += clue.LineCount;
    }
    // Only too few lines can be found here, since reaching past the board has already returned.
    if (covered != lineAmount) {
        problems.push_back(std::string("the ") + kind + " clues cover " + std::to_string(covered) + " of " +
                           std::to_string(lineAmount) + " " + kind + "s.");
    }
}

}  // namespace

std::vector<std::string> LevelContentCheck::Problems(const BaseLevelConfig& level) {
    std::vector<std::string> problems;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (level.Id.rfind(BaseLevelConfig::LevelIdReplace, 0) != 0) {
        problems.push_back(std::string("the id does not begin with \"") + BaseLevelConfig::LevelIdReplace + "\".");
    }
    if (level.Price < 0) {
        problems.push_back("the price " + std::to_string(level.Price) + " is negative.");
    }
    const auto& solution = level.Solution;
    if (solution.width < 1 || solution.height < 1) {
        problems.push_back("the solution is " + std::to_string(solution.width) + "x" + std::to_string(solution.height) +
                           "; it needs at least one cell.");
        return problems;
    }
    // Widened before multiplying, so that large sides do not overflow int.
    const auto expected = static_cast<std::size_t>(solution.width) * static_cast<std::size_t>(solution.height);
    if (solution.values.size() != expected) {
        problems.push_back("the solution holds " + std::to_string(solution.values.size()) + " values, " +
                           std::to_string(solution.width) + "x" + std::to_string(solution.height) + " needs " +
                           std::to_string(expected) + ".");
        return problems;
    }
    if (const auto* expert = dynamic_cast<const ExpertLevelConfig*>(&level)) {
        CheckExpertClues(solution, expert->ColumnClues, LineType::Column, problems);
        CheckExpertClues(solution, expert->RowClues, LineType::Row, problems);
    }
    return problems;
}

void LevelContentCheck::Require(const BaseLevelConfig& level) {
    const auto problems = Problems(level);
    if (problems.empty()) {
        return;
    }
    // With three problems the message is the first one followed by " (and 2 more)".
    std::string message = problems.front();
    if (problems.size() > 1) {
        message += " (and " + std::to_string(problems.size() - 1) + " more)";
    }
    throw LevelConfigException(level.Id, message);
}

}  // namespace Quintara::Nonogram
