/*
 * Turns an archive in memory into one block of bytes and back. Encode first checks that the lists
 * agree and that the paths lie under the root, then rewrites the paths and lays the files behind
 * the JSON. Decode parses the JSON, lets ReadHeader check the type of each value, and tests lists,
 * paths and sizes before it copies file bytes. The start of the file data is not stored: Decode
 * counts it back from the end of the archive using the listed sizes. Both directions share root_,
 * which is fixed at construction.
 */
#include "persistence/savearchive/SaveFileEncoder.h"

#include <cstring>
#include <limits>
#include <set>

#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/FormatException.h"
#include "framework/errors/InvalidOperationException.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/json/DateTimeText.h"
#include "persistence/json/JsonValue.h"
#include "persistence/savearchive/EndOfStreamException.h"

namespace Quintara::Persistence {
namespace {

constexpr const char* kBadHeader = "The header is not in a valid json format";

// Gives callers one fixed message and keeps the detail as the nested exception. The inner throw is
// needed because std::throw_with_nested captures the exception being handled at that moment.
[[noreturn]] void BadHeader(const std::string& why) {
    try {
        throw KVKit::FormatException(why);
    } catch (...) {
        std::throw_with_nested(KVKit::FormatException(kBadHeader));
    }
}

// Drops trailing slashes so that callers can append "/" and a relative path; a root of "/" alone
// is kept.
std::string TrimmedRoot(const std::filesystem::path& root) {
    std::string text = root.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// A path read from an archive must stay inside the root: relative, not empty, no "..".
void CheckArchivedPath(const std::string& path) {
    if (path.empty()) throw KVKit::FormatException("Unsafe path in save file: empty path");
    // System calls end a path at the first NUL, so the file opened could differ from the text
    // checked here.
    if (path.find('\0') != std::string::npos) throw KVKit::FormatException("Unsafe path in save file: " + path);
    const std::filesystem::path p(path);
    // On Windows "C:a" and "\a" are not absolute, yet they leave the root when joined to it, hence
    // the two further tests.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw KVKit::FormatException("Unsafe path in save file: absolute path " + path);
    // Refuses each ".." element, even in "a/../b", which would stay inside the root.
    for (const auto& part : p)
        if (part == "..") throw KVKit::FormatException("Unsafe path in save file: " + path);
    // Paths such as "." or "./." name the root itself, not a file in it.
    if (p.lexically_normal() == ".") throw KVKit::FormatException("Unsafe path in save file: " + path);
}

// A key that is absent or null leaves the member at its default; a value of the wrong type ends in
// BadHeader.
SaveFileHeader ReadHeader(const JsonValue& j) {
    SaveFileHeader h;
    auto text = [&](const char* key, std::string& out) {
        const JsonValue* v = j.Find(key);
        if (!v || v->IsNull()) return;
        if (v->GetKind() != JsonValue::Kind::String) BadHeader(std::string(key) + " is not a string");
        out = v->AsString();
    };
    auto integer = [&](const char* key, int& out) {
        const JsonValue* v = j.Find(key);
        if (!v || v->IsNull()) return;
        // The range is tested before the cast, so 2147483648 is refused instead of being narrowed
        // to another number.
        if (v->GetKind() != JsonValue::Kind::Integer || v->AsInteger() < std::numeric_limits<int>::min() ||
            v->AsInteger() > std::numeric_limits<int>::max())
            BadHeader(std::string(key) + " is not a 32-bit integer");
        out = static_cast<int>(v->AsInteger());
    };
    text("engine", h.GameEngine);
    if (const JsonValue* order = j.Find("order"); order && !order->IsNull()) {
        if (order->GetKind() != JsonValue::Kind::Array) BadHeader("order is not an array");
        // Creates the list even when the array is empty, so that Decode can tell "[]" from a
        // missing order.
        h.FilesOrder.emplace();
        for (const auto& item : order->Items()) {
            if (item.GetKind() != JsonValue::Kind::String) BadHeader("order holds a value that is not a string");
            h.FilesOrder->push_back(item.AsString());
        }
    }
    if (const JsonValue* sizes = j.Find("sizes"); sizes && !sizes->IsNull()) {
        if (sizes->GetKind() != JsonValue::Kind::Object) BadHeader("sizes is not an object");
        h.FileSizes.emplace();
        for (const auto& [path, size] : sizes->Members()) {
            // Only the 32-bit range is tested here: -1 passes and is refused later by Decode.
            if (size.GetKind() != JsonValue::Kind::Integer || size.AsInteger() < std::numeric_limits<int32_t>::min() ||
                size.AsInteger() > std::numeric_limits<int32_t>::max())
                BadHeader("the size of " + path + " is not a 32-bit integer");
            h.FileSizes->emplace_back(path, static_cast<int32_t>(size.AsInteger()));
        }
    }
    integer("metadataVersion", h.ArchiveFixtureVersion);
    integer("contentsVersion", h.GameFixtureVersion);
    integer("kvVersion", h.LibraryFixtureVersion);
    text("gameInformationText", h.GameInformationText);
    text("cloudSaveID", h.CloudSaveID);
    std::string timestamp;
    text("timestamp", timestamp);
    if (!timestamp.empty()) {
        auto parsed = DateTimeText::ParseIso(timestamp);
        if (!parsed) BadHeader("timestamp is not a date");
        h.UtcTimestamp = *parsed;
    }
    return h;
}

}  // namespace

SaveFileEncoder::SaveFileEncoder(std::filesystem::path filesRoot)
    : root_(filesRoot.empty() ? PersistentDataFolder::Get() : std::move(filesRoot)) {
    // Made absolute once, so a later change of working directory does not move the root;
    // normalised because the paths compared with it are normalised too.
    root_ = std::filesystem::absolute(root_).lexically_normal();
}

// Compares whole elements, not text: with the root /data, /data/a passes, while /data2/a fails at
// the second element and /data itself fails because nothing follows the root. A relative path is
// resolved against the working directory, not the root.
bool SaveFileEncoder::IsUnderRoot(const std::string& path) const {
    const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
    auto r = root_.begin();
    auto p = full.begin();
    for (; r != root_.end(); ++r, ++p) {
        if (r->empty()) continue;  // the trailing separator of the root
        if (p == full.end() || *p != *r) return false;
    }
    return p != full.end();
}

// Expects a path that IsUnderRoot has accepted, since the prefix is compared as plain text. With
// the root /data, /data/saves/a.bin becomes saves/a.bin.
std::string SaveFileEncoder::MakeRelative(const std::string& path) const {
    std::string full = std::filesystem::absolute(path).lexically_normal().string();
    const std::string root = TrimmedRoot(root_);
    if (full.compare(0, root.size(), root) == 0) full.erase(0, root.size());
    size_t start = 0;
    while (start < full.size() && full[start] == '/') ++start;
    return full.substr(start);
}

std::vector<uint8_t> SaveFileEncoder::Encode(SaveFile& saveFile) {
    if (!saveFile.Header) throw KVKit::ArgumentNullException("saveFile.Header");
    SaveFileHeader& header = *saveFile.Header;
    if (saveFile.FilesInSave.empty()) throw KVKit::ArgumentException("Cannot create a save with no files");
    if (header.CloudSaveID.empty()) throw KVKit::ArgumentException("Save file must have a CloudSaveId");
    if (!header.FilesOrder || !header.FileSizes || header.FilesOrder->size() != saveFile.FilesInSave.size() ||
        header.FileSizes->size() != saveFile.FilesInSave.size())
        throw KVKit::ArgumentException("Inconsistent files lists");
    // With equal counts, finding each ordered path once proves that the lists match one to one. An
    // order of a, a against files a, b fails on the second a.
    std::set<std::string> seen;
    int64_t total = 0;
    for (const auto& path : *header.FilesOrder) {
        const auto* bytes = saveFile.FindFile(path);
        const auto size = header.SizeOf(path);
        // The listed size must be the real one, or the copy below would run past the bytes.
        if (!bytes || !size || *size < 0 || static_cast<size_t>(*size) != bytes->size() || !seen.insert(path).second)
            throw KVKit::ArgumentException("Inconsistent files lists");
        total += *size;
    }
    for (const auto& entry : saveFile.FilesInSave) {
        if (!IsUnderRoot(entry.first))
            throw KVKit::ArgumentException("All file paths must be under application directory: " + root_.string());
    }
    if (header.GameEngine.empty()) throw KVKit::ArgumentException("Engine provided is null");

    // The checks above change nothing, so a refusal there leaves saveFile as it was passed; from
    // here on it is rewritten.
    header.ArchiveFixtureVersion = ARCHIVE_ENCODE_VERSION;
    std::vector<std::pair<std::string, int32_t>> sizes;
    // The size lookup and the entry match both need the old absolute path, so path is overwritten
    // last. The new sizes go to a separate list because SizeOf still searches the old one until
    // the loop ends.
    for (auto& path : *header.FilesOrder) {
        const int32_t size = *header.SizeOf(path);
        for (auto& entry : saveFile.FilesInSave)
            if (entry.first == path) entry.first = MakeRelative(path);
        path = MakeRelative(path);
        sizes.emplace_back(path, size);
    }
    header.FileSizes = std::move(sizes);

    const std::string json = header.ToJson();
    // The limit covers header and files together, so it can be tested only once the JSON exists,
    // after the paths were rewritten.
    if (total + static_cast<int64_t>(json.size()) > std::numeric_limits<int32_t>::max())
        throw KVKit::ArgumentException("Save file too large");
    std::vector<uint8_t> out(json.size() + static_cast<size_t>(total));
    std::memcpy(out.data(), json.data(), json.size());
    // With 200 bytes of JSON and files of 3, 0 and 5 bytes, the files start at 200, 203 and 203
    // and the archive has 208 bytes.
    size_t offset = json.size();
    for (const auto& path : *header.FilesOrder) {
        const auto* bytes = saveFile.FindFile(path);
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!bytes->empty()) std::memcpy(out.data() + offset, bytes->data(), bytes->size());
        offset += bytes->size();
    }
    return out;
}

SaveFile SaveFileEncoder::Decode(const std::vector<uint8_t>& contents) {
    const std::string_view text(reinterpret_cast<const char*>(contents.data()), contents.size());
    JsonValue json;
    size_t headerEnd = 0;
    // Only the parse is wrapped, because ReadHeader already raises its errors through BadHeader
    // and would be nested twice.
    try {
        json = JsonValue::Parse(text, &headerEnd);
    } catch (...) {
        std::throw_with_nested(KVKit::FormatException(kBadHeader));
    }
    if (json.IsNull()) throw KVKit::ArgumentNullException("fileHeader");
    if (json.GetKind() != JsonValue::Kind::Object) BadHeader("the header is not a JSON object");
    SaveFileHeader header = ReadHeader(json);

    // Summed in 64 bits so that many large sizes cannot overflow before the limit is tested.
    int64_t sum = 0;
    if (header.FileSizes) {
        if (header.FileSizes->empty()) throw KVKit::InvalidOperationException("Save file lists no file sizes");
        for (const auto& [path, size] : *header.FileSizes) {
            if (size < 0) throw KVKit::FormatException("Negative file size in save file: " + path);
            sum += size;
        }
        if (sum > std::numeric_limits<int32_t>::max())
            throw KVKit::FormatException("File sizes exceed the archive limit");
    }
    // In an archive of 300 bytes with sizes 40 and 60 the data starts at 200. A header ending at
    // 180 is accepted and the 20 bytes between are ignored; one ending at 210 is refused below.
    const int64_t dataStart = static_cast<int64_t>(contents.size()) - sum;
    if (!header.FilesOrder) throw KVKit::ArgumentNullException("fileHeader.FilesOrder");
    if (!header.FileSizes) throw KVKit::ArgumentNullException("fileHeader.FileSizes");
    if (header.FilesOrder->size() != header.FileSizes->size())
        throw KVKit::FormatException("Inconsistent sizes in file lists");
    // Equal counts and unique paths that each have a size mean every size is used exactly once, so
    // the copy below ends at the last byte of the archive.
    std::set<std::string> seen;
    for (const auto& path : *header.FilesOrder) {
        if (!header.SizeOf(path) || !seen.insert(path).second)
            throw KVKit::FormatException("Inconsistent files in lists");
        CheckArchivedPath(path);
    }
    // The files' bytes must lie wholly behind the header: fewer bytes means a cut archive.
    if (dataStart < static_cast<int64_t>(headerEnd)) throw EndOfStreamException("Save file ended unexpectedly");

    SaveFile result;
    size_t offset = static_cast<size_t>(dataStart);
    const std::string root = TrimmedRoot(root_);
    auto absolute = [&root](const std::string& path) { return root + "/" + path; };
    for (const auto& path : *header.FilesOrder) {
        const auto size = static_cast<size_t>(*header.SizeOf(path));
        if (offset + size > contents.size()) throw EndOfStreamException("Save file ended unexpectedly");
        result.FilesInSave.emplace_back(
            absolute(path), std::vector<uint8_t>(contents.begin() + offset, contents.begin() + offset + size));
        offset += size;
    }
    // Done after the copy, because SizeOf must find the relative paths until then. Order, sizes
    // and entries all end with the same absolute text.
    for (auto& path : *header.FilesOrder) path = absolute(path);
    for (auto& entry : *header.FileSizes) entry.first = absolute(entry.first);
    result.Header = std::move(header);
    return result;
}

}  // namespace Quintara::Persistence
