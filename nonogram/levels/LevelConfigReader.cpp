/*
 * Turns the JSON text of a level into a classic or expert level config. ReadUnchecked parses the
 * text, checks the type of each field it reads through Fields and fills the config; the file
 * variants load the bytes first and name the level after the file until its id is known. Read and
 * ReadFile add the content check on the finished level, which the unchecked variants leave out.
 * Unreadable files, broken JSON and unsuitable fields all end in a LevelConfigException.
 */
#include "nonogram/levels/LevelConfigReader.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "nonogram/levels/ClassicLevelConfig.h"
#include "nonogram/levels/ExpertLevelConfig.h"
#include "nonogram/levels/LevelConfigException.h"
#include "nonogram/levels/LevelContentCheck.h"

namespace Quintara::Nonogram {

namespace {

using nlohmann::json;

// Field readers; each throws LevelConfigException with the field's path.
class Fields {
public:
    explicit Fields(std::string levelName) : levelName_(std::move(levelName)) {}

    // Later messages carry the new name, so this is called as soon as the id has been read.
    void SetLevelName(std::string name) { levelName_ = std::move(name); }

    // Being noreturn, it lets a function end in a call to Fail without returning a value.
    [[noreturn]] void Fail(const std::string& problem) const { throw LevelConfigException(levelName_, problem); }

    // The result refers into the parsed document and is valid only as long as that lives. Callers
    // check the parent with Object first, because a lookup in a value of another type would report
    // the key as missing.
    const json& Member(const json& object, const char* key, const std::string& path) const {
        auto it = object.find(key);
        if (it == object.end()) Fail("\"" + path + "\" is missing.");
        return *it;
    }

    const json& Object(const json& value, const std::string& path) const {
        if (!value.is_object()) Fail("\"" + path + "\" must be an object.");
        return value;
    }

    const json& Array(const json& value, const std::string& path) const {
        if (!value.is_array()) Fail("\"" + path + "\" must be an array.");
        return value;
    }

    std::int32_t Int(const json& value, const std::string& path) const {
        if (!value.is_number_integer()) Fail("\"" + path + "\" must be a whole number.");
        // Unsigned values are read as such, so a huge number cannot turn negative before the range
        // test. 3000000000, for example, exceeds 2147483647 and is reported as out of range, while
        // 3.0 already failed as not whole.
        const auto number = value.is_number_unsigned() ? static_cast<long double>(value.get<std::uint64_t>())
                                                       : static_cast<long double>(value.get<std::int64_t>());
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
            Fail("\"" + path + "\" is out of range.");
        }
        return static_cast<std::int32_t>(number);
    }

    std::int32_t NonNegativeInt(const json& value, const std::string& path) const {
        const auto number = Int(value, path);
        if (number < 0) Fail("\"" + path + "\" must not be negative (it is " + std::to_string(number) + ").");
        return number;
    }

    std::string Text(const json& value, const std::string& path) const {
        if (!value.is_string()) Fail("\"" + path + "\" must be a text.");
        return value.get<std::string>();
    }

    // A missing key and an explicit null both give an empty text; a value of any other type than
    // text still fails.
    std::string OptionalText(const json& object, const char* key) const {
        auto it = object.find(key);
        return it == object.end() || it->is_null() ? std::string() : Text(*it, key);
    }

private:
    std::string levelName_;
};

// Stores the values in file order and takes width and height as given, without comparing their
// product to the number of values.
BidimensionalBooleanMatrix ReadSolution(const Fields& f, const json& node) {
    f.Object(node, "Solution");
    BidimensionalBooleanMatrix solution;
    solution.width = f.NonNegativeInt(f.Member(node, "width", "Solution.width"), "Solution.width");
    solution.height = f.NonNegativeInt(f.Member(node, "height", "Solution.height"), "Solution.height");
    const json& values = f.Array(f.Member(node, "values", "Solution.values"), "Solution.values");
    solution.values.reserve(values.size());
    for (const auto& value : values) {
        // Numbers such as 0 and 1 are refused too, as only JSON booleans pass.
        if (!value.is_boolean()) f.Fail("\"Solution.values\" must hold only true and false.");
        solution.values.push_back(value.get<bool>());
    }
    return solution;
}

// The key must be present, though its list may be empty. Paths are built with zero-based indexes,
// so a message can point at "ColumnClues[2].Segments[0].BeginLine".
std::vector<ExpertClue> ReadExpertClues(const Fields& f, const json& root, const char* key) {
    std::vector<ExpertClue> clues;
    const json& list = f.Array(f.Member(root, key, key), key);
    for (std::size_t n = 0; n < list.size(); ++n) {
        const std::string path = std::string(key) + "[" + std::to_string(n) + "]";
        const json& node = f.Object(list[n], path);
        ExpertClue clue;
        clue.LineCount = f.NonNegativeInt(f.Member(node, "LineCount", path + ".LineCount"), path + ".LineCount");
        const std::string segmentsPath = path + ".Segments";
        const json& segments = f.Array(f.Member(node, "Segments", segmentsPath), segmentsPath);
        for (std::size_t s = 0; s < segments.size(); ++s) {
            const std::string segmentPath = segmentsPath + "[" + std::to_string(s) + "]";
            const json& segment = f.Object(segments[s], segmentPath);
            const auto count =
                f.NonNegativeInt(f.Member(segment, "PaintedCellCount", segmentPath + ".PaintedCellCount"),
                                 segmentPath + ".PaintedCellCount");
            const auto begin = f.NonNegativeInt(f.Member(segment, "BeginLine", segmentPath + ".BeginLine"),
                                                segmentPath + ".BeginLine");
            const auto end =
                f.NonNegativeInt(f.Member(segment, "EndLine", segmentPath + ".EndLine"), segmentPath + ".EndLine");
            clue.Segments.emplace_back(count, begin, end);
        }
        clues.push_back(std::move(clue));
    }
    return clues;
}

// Only a missing key falls back to Easy. Null, other words such as "Medium" and numbers such as 2
// match no branch and reach the failure at the end.
Difficulty ReadDifficulty(const Fields& f, const json& root) {
    auto it = root.find("Difficulty");
    if (it == root.end()) return Difficulty::Easy;
    if (it->is_string()) {
        if (*it == "Easy") return Difficulty::Easy;
        if (*it == "Hard") return Difficulty::Hard;
    } else if (it->is_number_integer()) {
        const auto value = f.Int(*it, "Difficulty");
        if (value == 0) return Difficulty::Easy;
        if (value == 1) return Difficulty::Hard;
    }
    f.Fail("\"Difficulty\" must be \"Easy\" or \"Hard\".");
}

}  // namespace

std::shared_ptr<BaseLevelConfig> LevelConfigReader::ReadUnchecked(std::string_view text,
                                                                  const std::string& sourceName) {
    Fields f(sourceName);
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        // The parser's own exception is converted here, so callers get the same exception type for
        // broken JSON as for a bad field.
        f.Fail(std::string("not valid JSON: ") + error.what());
    }
    f.Object(root, "the level");

    const std::string id = f.Text(f.Member(root, "Id", "Id"), "Id");
    // With an empty id the source name stays in use, so messages still say which level is meant.
    if (!id.empty()) f.SetLevelName(id);

    // The contains test must come first: operator[] on this non-const object would insert a null
    // for a missing key.
    const std::string kind = root.contains("Kind") ? f.Text(root["Kind"], "Kind") : std::string("Classic");
    std::shared_ptr<BaseLevelConfig> level;
    if (kind == "Classic") {
        level = std::make_shared<ClassicLevelConfig>();
    } else if (kind == "Expert") {
        // The clue lists exist only in the expert type, so they are filled before the pointer is
        // stored as the base type.
        auto expert = std::make_shared<ExpertLevelConfig>();
        expert->ColumnClues = ReadExpertClues(f, root, "ColumnClues");
        expert->RowClues = ReadExpertClues(f, root, "RowClues");
        level = expert;
    } else {
        f.Fail("\"Kind\" must be \"Classic\" or \"Expert\", not \"" + kind + "\".");
    }

    level->Id = id;
    level->Solution = ReadSolution(f, f.Member(root, "Solution", "Solution"));
    level->SolutionImage = f.OptionalText(root, "SolutionImage");
    level->Price = root.contains("Price") ? f.NonNegativeInt(root["Price"], "Price") : 0;
    level->Difficulty = ReadDifficulty(f, root);
    level->Tutorial = f.OptionalText(root, "Tutorial");

    // An empty id is refused last, so a problem in another field is reported before it.
    if (id.empty()) {
        f.Fail("\"Id\" is empty.");
    }
    return level;
}

// The content check needs the complete level, so it runs after all fields have been read.
std::shared_ptr<BaseLevelConfig> LevelConfigReader::Read(std::string_view text, const std::string& sourceName) {
    auto level = ReadUnchecked(text, sourceName);
    LevelContentCheck::Require(*level);
    return level;
}

std::shared_ptr<BaseLevelConfig> LevelConfigReader::ReadFileUnchecked(const std::filesystem::path& path) {
    // Binary mode passes the bytes to the parser as stored, without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw LevelConfigException(path.filename().string(), "the file cannot be read.");
    }
    std::ostringstream text;
    // An empty file gives an empty text here, which then fails as invalid JSON.
    text << file.rdbuf();
    // The text is a temporary that lasts until the call returns; the level keeps its own strings,
    // so nothing refers to it afterwards.
    return ReadUnchecked(text.str(), path.filename().string());
}

std::shared_ptr<BaseLevelConfig> LevelConfigReader::ReadFile(const std::filesystem::path& path) {
    auto level = ReadFileUnchecked(path);
    LevelContentCheck::Require(*level);
    return level;
}

}  // namespace Quintara::Nonogram
