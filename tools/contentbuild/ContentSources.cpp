/*
 * Reads a folder tree of campaigns, packages and levels into a ContentSet and notes what is wrong
 * with it as faults. ContentReader::Read passes each subfolder to ReadCampaign, which follows the
 * listed package ids to ReadPackage, which in turn calls ReadLevel for each entry of "Levels".
 * Small helpers check single fields and throw FieldError; the reader of the record catches it,
 * adds one fault and drops that record, while its siblings are still read. The result can
 * therefore be partial, and the fault list has to be looked at before the content is used. After
 * the listed items, folders and .txt files that nothing refers to are reported as well.
 */
#include "tools/contentbuild/ContentSources.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

namespace Quintara::ContentBuild {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kCampaignFile = "campaign.json";
constexpr const char* kPackageFile = "package.json";

// A field that is missing or of the wrong kind; caught where one record's reading ends.
struct FieldError {
    std::string problem;
};

// Ends the reading of the current record, so a record reports its first bad field only. Call it
// only inside a try that catches FieldError.
[[noreturn]] void Fail(std::string problem) { throw FieldError{std::move(problem)}; }

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A key that is present with the value null gives a pointer to that null, not nullptr, so callers
// that allow null must test for it.
const json* Find(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Returns a reference into object, valid only while object lives; path is used for the message
// alone.
const json& Member(const json& object, const char* key, const std::string& path) {
    const json* value = Find(object, key);
    if (value == nullptr) Fail(Quoted(path) + " is missing");
    return *value;
}

// At the top level path is empty and the key stands alone: "Price", but "Levels[2].Name" further
// down.
std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

std::string Text(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(Quoted(path) + " must be a text");
    return value.get<std::string>();
}

// Accepts 0 to the largest int. A number written with a fraction, such as 2.0, is refused because
// JSON parsing stores it as floating point.
int NonNegative(const json& value, const std::string& path) {
    if (!value.is_number_integer()) Fail(Quoted(path) + " must be a whole number");
    constexpr auto kMax = std::numeric_limits<int>::max();
    // The range is tested in the 64-bit type the value is stored in, before narrowing: 3000000000
    // is refused here, where get<int> would give a wrong number without complaint.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() <= kMax
                             : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= kMax;
    if (!inRange) Fail(Quoted(path) + " must be between 0 and " + std::to_string(kMax));
    return value.get<int>();
}

// The fallback covers a missing key only; a key set to null still fails as not being a whole
// number.
int OptionalNonNegative(const json& object, const char* key, const std::string& path, int fallback) {
    const json* value = Find(object, key);
    return value == nullptr ? fallback : NonNegative(*value, Join(path, key));
}

std::vector<std::string> TextList(const json& value, const std::string& path) {
    if (!value.is_array()) Fail(Quoted(path) + " must be a list of texts");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < value.size(); ++i)
        texts.push_back(Text(value[i], path + "[" + std::to_string(i) + "]"));
    return texts;
}

// Demands exactly the languages of ContentReader::Languages, each with a text that is not empty,
// so later code can look up each of them without a fallback.
Texts ReadTexts(const json& value, const std::string& path) {
    if (!value.is_object()) Fail(Quoted(path) + " must be an object of texts by language");
    Texts texts;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const auto& languages = ContentReader::Languages();
        if (std::find(languages.begin(), languages.end(), it.key()) == languages.end()) {
            // The languages are spelled out in this message, so it has to change together with
            // ContentReader::Languages.
            Fail(Quoted(path) + " has the language \"" + it.key() + "\"; the content has en, es and de");
        }
        const std::string text = Text(*it, path + "." + it.key());
        if (text.empty()) Fail(Quoted(path + "." + it.key()) + " is empty");
        texts[it.key()] = text;
    }
    for (const auto& language : ContentReader::Languages()) {
        if (!texts.contains(language)) Fail(Quoted(path + "." + language) + " is missing");
    }
    return texts;
}

// Refuses misspelt keys, which would otherwise pass unnoticed when the field is optional:
// "Dificulty" would leave the level at its default difficulty. A new field must be added to the
// list at the call.
void RequireKnownKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(known.begin(), known.end(), [&](const char* key) { return it.key() == key; })) {
            std::string list;
            for (const char* key : known) list.append(list.empty() ? "" : ", ").append(key);
            Fail("unknown key " + Quoted(Join(path, it.key().c_str())) + " (known: " + list + ")");
        }
    }
}

// Binary mode keeps line ends as they are in the file. An empty file counts as read and gives an
// empty text; what that means is left to the parser that receives it.
bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return !in.bad();
}

// The JSON object of a file, or nothing with a fault.
std::optional<json> ReadObject(const fs::path& file, const std::string& relative, std::vector<ContentFault>& faults) {
    std::string text;
    if (!ReadText(file, text)) {
        faults.push_back({relative, 0, "", "the file cannot be read"});
        return std::nullopt;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& error) {
        // The parser's message carries the line and column.
        faults.push_back({relative, 0, "", std::string("not valid JSON: ") + error.what()});
        return std::nullopt;
    }
    if (!root.is_object()) {
        faults.push_back({relative, 0, "", "the file must hold one JSON object"});
        return std::nullopt;
    }
    return root;
}

// Lists the direct children only, either folders or regular files. The order of a directory
// iterator is unspecified, so sorting keeps faults and campaigns in the same order from run to
// run. On an error the list may be incomplete, and error says so.
std::vector<fs::path> Sorted(const fs::path& folder, bool folders, std::error_code& error) {
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (folders ? it->is_directory() : it->is_regular_file()) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Keeps a name taken from JSON inside the folder it is joined to: separators, a drive colon and a
// leading dot, and with it "..", are refused. Joining an absolute path would replace the folder
// altogether.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\:") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Reads one entry of "Levels" in two stages: first the fields, whose faults point at package.json,
// then the picture, whose faults point at the source file and, where known, its line. Returns
// nothing after the first fault.
std::optional<LevelSource> ReadLevel(const json& node, const std::string& path, const fs::path& packageFolder,
                                     const std::string& folder, std::set<std::string>& usedSources,
                                     std::vector<ContentFault>& faults) {
    const std::string packageFile = folder + "/" + kPackageFile;
    LevelSource level;
    try {
        if (!node.is_object()) Fail(Quoted(path) + " must be an object");
        level.Id = Text(Member(node, "Id", Join(path, "Id")), Join(path, "Id"));
        level.Source = Text(Member(node, "Source", Join(path, "Source")), Join(path, "Source"));
        if (!IsPlainFileName(level.Source) || fs::path(level.Source).extension() != ".txt") {
            Fail(Quoted(Join(path, "Source")) + " must name a .txt file in the package folder, not \"" + level.Source +
                 "\"");
        }
        // Taken before the other fields, so a slip there is not also reported as an unused file.
        if (!usedSources.insert(level.Source).second) {
            // The first level to name a source keeps it; the later one is dropped.
            Fail("the source " + level.Source + " is used by another level too");
        }
        RequireKnownKeys(node, path, {"Id", "Source", "Difficulty", "Name", "Tutorial"});
        // Without this key the level keeps the default difficulty of LevelSource.
        if (const json* difficulty = Find(node, "Difficulty")) {
            const std::string value = Text(*difficulty, Join(path, "Difficulty"));
            if (value == "Easy") {
                level.Difficulty = Nonogram::Difficulty::Easy;
            } else if (value == "Hard") {
                level.Difficulty = Nonogram::Difficulty::Hard;
            } else {
                Fail(Quoted(Join(path, "Difficulty")) + " must be \"Easy\" or \"Hard\", not \"" + value + "\"");
            }
        }
        level.Name = ReadTexts(Member(node, "Name", Join(path, "Name")), Join(path, "Name"));
        // Null is accepted here and means the same as leaving the key out.
        if (const json* tutorial = Find(node, "Tutorial"); tutorial != nullptr && !tutorial->is_null()) {
            level.Tutorial = Text(*tutorial, Join(path, "Tutorial"));
        }
    } catch (const FieldError& error) {
        // The id is filled in first, so a fault in a later field can name the level; it is empty
        // when the id itself could not be read.
        faults.push_back({packageFile, 0, level.Id, error.problem});
        return std::nullopt;
    }

    const std::string sourceFile = folder + "/" + level.Source;
    std::string text;
    std::error_code ec;
    // The overload with an error code turns a failed lookup into "does not exist" instead of an
    // exception.
    if (!fs::is_regular_file(packageFolder / level.Source, ec)) {
        faults.push_back({packageFile, 0, level.Id, "its source " + level.Source + " does not exist"});
        return std::nullopt;
    }
    if (!ReadText(packageFolder / level.Source, text)) {
        faults.push_back({sourceFile, 0, level.Id, "the file cannot be read"});
        return std::nullopt;
    }
    PictureSource::Fault fault;
    auto picture = PictureSource::Read(text, fault);
    if (!picture) {
        faults.push_back({sourceFile, fault.Line, level.Id, fault.Problem});
        return std::nullopt;
    }
    level.Picture = std::move(*picture);
    return level;
}

// Returns nothing when the package's own fields are faulty, without looking at its levels. A
// faulty level is only left out, so a returned package may hold fewer levels than its file lists,
// or none.
std::optional<PackageSource> ReadPackage(const fs::path& packageFolder, const std::string& folder,
                                         std::vector<ContentFault>& faults) {
    const std::string packageFile = folder + "/" + kPackageFile;
    std::error_code ec;
    if (!fs::is_regular_file(packageFolder / kPackageFile, ec)) {
        faults.push_back({folder, 0, "", std::string("the package folder has no ") + kPackageFile});
        return std::nullopt;
    }
    const auto root = ReadObject(packageFolder / kPackageFile, packageFile, faults);
    if (!root) return std::nullopt;

    PackageSource package;
    package.Folder = folder;
    // Set at the end of the try block and used after it; it points into root, which must outlive
    // the loop below.
    const json* levels = nullptr;
    try {
        RequireKnownKeys(*root, "", {"Id", "Color", "Price", "StarsToUnlock", "Title", "Levels"});
        package.Id = Text(Member(*root, "Id", "Id"), "Id");
        const std::string folderName = packageFolder.filename().string();
        // Campaigns find a package by using its id as the folder name, so the two may not drift
        // apart. The comparison is case-sensitive even where the file system is not.
        if (package.Id != folderName) {
            Fail("\"Id\" is \"" + package.Id + "\" but the folder is " + folderName + "; they must match");
        }
        const std::string color = Text(Member(*root, "Color", "Color"), "Color");
        const auto rgba = PictureSource::ParseColour(color);
        if (!rgba) Fail("\"Color\" must be #rrggbb, not \"" + color + "\"");
        package.Color = *rgba;
        package.Price = OptionalNonNegative(*root, "Price", "", 0);
        package.StarsToUnlock = OptionalNonNegative(*root, "StarsToUnlock", "", 0);
        package.Title = ReadTexts(Member(*root, "Title", "Title"), "Title");
        levels = &Member(*root, "Levels", "Levels");
        if (!levels->is_array() || levels->empty()) Fail("\"Levels\" must be a list of at least one level");
    } catch (const FieldError& error) {
        faults.push_back({packageFile, 0, "", error.problem});
        return std::nullopt;
    }

    // Shared by the levels of this package alone: it catches a source used twice and afterwards
    // tells which .txt files nobody used.
    std::set<std::string> usedSources;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        auto level =
            ReadLevel((*levels)[i], "Levels[" + std::to_string(i) + "]", packageFolder, folder, usedSources, faults);
        if (level) package.Levels.push_back(std::move(*level));
    }
    // Runs after the levels because usedSources is complete only then. Other file types in the
    // folder are ignored.
    for (const auto& file : Sorted(packageFolder, false, ec)) {
        const std::string name = file.filename().string();
        if (file.extension() == ".txt" && !usedSources.contains(name)) {
            faults.push_back({folder + "/" + name, 0, "", std::string("no level of ") + kPackageFile + " uses it"});
        }
    }
    return package;
}

// Appends the campaign to content only if its own fields are good; faulty packages are left out of
// it but do not hold it back.
void ReadCampaign(const fs::path& campaignFolder, const std::string& folder, ContentSet& content,
                  std::vector<ContentFault>& faults) {
    const std::string campaignFile = folder + "/" + kCampaignFile;
    std::error_code ec;
    if (!fs::is_regular_file(campaignFolder / kCampaignFile, ec)) {
        faults.push_back({folder, 0, "", std::string("the campaign folder has no ") + kCampaignFile});
        return;
    }
    const auto root = ReadObject(campaignFolder / kCampaignFile, campaignFile, faults);
    if (!root) return;

    CampaignSource campaign;
    campaign.Folder = campaignFolder.filename().string();
    try {
        RequireKnownKeys(*root, "", {"Id", "CampaignPackageIds", "ExtraPackageIds", "ProgressionVersion"});
        campaign.Id = Text(Member(*root, "Id", "Id"), "Id");
        if (campaign.Id.empty()) Fail("\"Id\" is empty");
        // The bundle name comes from the id, which, unlike a package's, need not match the folder
        // name.
        campaign.BundleName = campaign.Id;
        campaign.CampaignPackageIds =
            TextList(Member(*root, "CampaignPackageIds", "CampaignPackageIds"), "CampaignPackageIds");
        if (const json* extra = Find(*root, "ExtraPackageIds")) {
            campaign.ExtraPackageIds = TextList(*extra, "ExtraPackageIds");
        }
        campaign.ProgressionVersion = OptionalNonNegative(*root, "ProgressionVersion", "", 1);
        if (campaign.ProgressionVersion < 1) Fail("\"ProgressionVersion\" must be at least 1");
        if (campaign.CampaignPackageIds.empty()) Fail("\"CampaignPackageIds\" lists no package");
    } catch (const FieldError& error) {
        faults.push_back({campaignFile, 0, "", error.problem});
        return;
    }

    std::set<std::string> listed;
    // One list over both kinds of package, campaign packages first, fixes the order of
    // campaign.Packages and catches an id that stands in both lists.
    std::vector<std::string> order = campaign.CampaignPackageIds;
    order.insert(order.end(), campaign.ExtraPackageIds.begin(), campaign.ExtraPackageIds.end());
    for (const auto& id : order) {
        // The id is recorded before its folder is looked at, so a package that fails to read is
        // not reported again below as an unlisted folder. With "a", "b" and the extra "b", b is
        // read once and reported once.
        if (!listed.insert(id).second) {
            faults.push_back({campaignFile, 0, "", "the package " + id + " is listed twice"});
            continue;
        }
        // The name test comes first, so an id such as "../x" is never joined to a path.
        if (!IsPlainFileName(id) || !fs::is_directory(campaignFolder / id, ec)) {
            faults.push_back({campaignFile, 0, "", "the package " + id + " has no folder " + folder + "/" + id});
            continue;
        }
        if (auto package = ReadPackage(campaignFolder / id, folder + "/" + id, faults)) {
            campaign.Packages.push_back(std::move(*package));
        }
    }
    for (const auto& sub : Sorted(campaignFolder, true, ec)) {
        const std::string name = sub.filename().string();
        if (!listed.contains(name)) {
            faults.push_back(
                {folder + "/" + name, 0, "", std::string("the package folder is not listed in ") + kCampaignFile});
        }
    }
    content.Campaigns.push_back(std::move(campaign));
}

}  // namespace

// Lower-cases the id and turns '_' into '-': "Sea_Life" becomes "pkg-sea-life". Different ids can
// give the same name, so uniqueness has to be checked on the result.
std::string PackageSource::BundleName() const {
    std::string name = "pkg-";
    for (char c : Id) {
        // std::tolower needs a value in the range of unsigned char; a negative char passed
        // directly would be undefined behaviour.
        name += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Drops the underscores but keeps the case: "Sea_Life" gives "ContentLobbySeaLifeTitleLocaleKey".
std::string PackageSource::TitleLocaleKey() const {
    std::string key = "ContentLobby";
    for (char c : Id) {
        if (c != '_') key += c;
    }
    return key + "TitleLocaleKey";
}

int ContentSet::PackageCount() const {
    int count = 0;
    for (const auto& campaign : Campaigns) count += static_cast<int>(campaign.Packages.size());
    return count;
}

// Counts the levels that were read successfully, not those listed in the files.
int ContentSet::LevelCount() const {
    int count = 0;
    for (const auto& campaign : Campaigns) {
        for (const auto& package : campaign.Packages) count += static_cast<int>(package.Levels.size());
    }
    return count;
}

const std::vector<std::string>& ContentReader::Languages() {
    static const std::vector<std::string> languages = {"en", "es", "de"};
    return languages;
}

// Returns an empty set with a fault when the folder is absent or unreadable. Files lying directly
// in it are ignored, since only subfolders are taken as campaigns.
ContentSet ContentReader::Read(const fs::path& contentFolder, std::vector<ContentFault>& faults) {
    ContentSet content;
    std::error_code ec;
    if (!fs::is_directory(contentFolder, ec)) {
        faults.push_back({"", 0, "", "the content folder " + contentFolder.string() + " does not exist"});
        return content;
    }
    const auto campaigns = Sorted(contentFolder, true, ec);
    // Checked before any campaign is read, so a listing that broke off halfway is not taken for
    // the whole content.
    if (ec) {
        faults.push_back({"", 0, "", "the content folder cannot be read: " + ec.message()});
        return content;
    }
    for (const auto& folder : campaigns) ReadCampaign(folder, folder.filename().string(), content, faults);
    if (campaigns.empty()) faults.push_back({"", 0, "", "the content folder holds no campaign"});
    return content;
}

}  // namespace Quintara::ContentBuild
