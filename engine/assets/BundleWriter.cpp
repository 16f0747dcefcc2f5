/*
 * Builds a zip archive with libzip and returns the CRC32 of the finished file. WriteFolder turns a
 * directory tree into sorted entries and passes them to Write, which checks the names, queues the
 * entries, lets zip_close do the real writing and reads the file back for its checksum.
 */
#include "engine/assets/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/assets/BundleReader.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
constexpr time_t kFixedTime = 315532800;  // 1980-01-01, the earliest time a zip entry can hold

// An empty file sets the fail state on `out`, not on `in`, so it yields an empty string rather
// than nothing.
std::optional<std::string> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}
}  // namespace

std::optional<std::uint32_t> BundleWriter::Write(const fs::path& file, const std::vector<Entry>& entries,
                                                 std::string& error) {
    std::set<std::string, std::less<>> names;
    // The whole list is checked before zip_open, so a bad name leaves an existing file untouched.
    for (const auto& entry : entries) {
        if (!BundleReader::IsSafeEntryName(entry.path)) {
            error = "entry name '" + entry.path + "' is not a safe relative path";
            return std::nullopt;
        }
        if (!names.insert(entry.path).second) {
            error = "entry '" + entry.path + "' appears twice";
            return std::nullopt;
        }
    }
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        error = "cannot create '" + file.string() + "'";
        return std::nullopt;
    }
    for (const auto& entry : entries) {
        // The buffers stay alive until zip_close, which reads them.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, entry.path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes ownership of the source only when it succeeds; after a failure it
            // must be freed here.
            if (source) zip_source_free(source);
            // The message is taken before zip_discard, which frees the archive it comes from.
            error = "cannot add '" + entry.path + "': " + zip_strerror(archive);
            zip_discard(archive);
            return std::nullopt;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kFixedTime, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        error = "cannot write '" + file.string() + "': " + zip_strerror(archive);
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        std::error_code ec;
        fs::remove(file, ec);
        return std::nullopt;
    }
    // The checksum covers the complete file, zip headers included, which is what
    // BundleReader::Read compares.
    auto written = ReadAll(file);
    if (!written) {
        error = "cannot read back '" + file.string() + "'";
        return std::nullopt;
    }
    return BundleReader::Crc32(*written);
}

std::optional<std::uint32_t> BundleWriter::WriteFolder(const fs::path& folder, const fs::path& file,
                                                       std::string& error) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        auto bytes = ReadAll(it->path());
        if (!bytes) {
            error = "cannot read '" + it->path().string() + "'";
            return std::nullopt;
        }
        // With folder "out", the file "out/ui/a.json" becomes "ui/a.json"; generic_string gives
        // '/' on every platform.
        entries.push_back({fs::relative(it->path(), folder).generic_string(), std::move(*bytes)});
    }
    // A failed increment also ends the loop, so the error is told apart from a normal end here.
    if (ec) {
        error = "cannot list '" + folder.string() + "'";
        return std::nullopt;
    }
    // Directory iteration has no specified order; sorting keeps the archive bytes repeatable.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return Write(file, entries, error);
}

}  // namespace Engine
