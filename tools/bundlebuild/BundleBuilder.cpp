/*
 * Packs a source folder into one bundle file by way of a temporary neighbour. Build checks the
 * target, removes the older bundle, checks the source, then has WriteAndVerify pack and reload the
 * partial file before renaming it into place. The first step that fails sets the error text and
 * ends the build.
 */
#include "tools/bundlebuild/BundleBuilder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"

namespace Quintara::BundleBuild {

namespace fs = std::filesystem;

namespace {

bool HasRegularFile(const fs::path& folder) {
    std::error_code ec;
    // An error on opening or advancing the walk ends the loop, so a folder that cannot be listed
    // counts as one without files instead of throwing.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) return true;
    }
    return false;
}

bool CheckSource(const fs::path& sourceFolder, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) {
        error = "'" + sourceFolder.string() + "' is not a folder";
        return false;
    }
    if (!HasRegularFile(sourceFolder)) {
        error = "'" + sourceFolder.string() + "' holds no files";
        return false;
    }
    return true;
}

// Writes the bundle to `file` and reads it back; the reader's faults (a malformed JSON record,
// a broken PNG) would otherwise only show when the game loads the bundle.
bool WriteAndVerify(const fs::path& sourceFolder, const fs::path& file, std::string& error) {
    auto crc = Engine::BundleWriter::WriteFolder(sourceFolder, file, error);
    if (!crc) return false;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        error = "cannot read back '" + file.string() + "'";
        return false;
    }
    Engine::BundleContents contents;
    std::string readError;
    // The checksum the writer returned goes into the read, which ties the bytes on disk to those
    // that were packed.
    if (!Engine::BundleReader::Read(bytes.str(), *crc, contents, readError)) {
        error = "the packed bundle does not load: " + readError;
        return false;
    }
    return true;
}

}  // namespace

bool BundleBuilder::Build(const fs::path& sourceFolder, const fs::path& bundleFile, std::string& error) {
    // This comes before the first change on disk, so a target such as "out/.." is refused with
    // nothing touched.
    if (!Engine::BundleReader::IsValidBundleName(bundleFile.filename().string())) {
        error = "'" + bundleFile.string() + "' does not end in a usable bundle name";
        return false;
    }
    std::error_code ec;
    // Must precede the removal below, because fs::remove would also delete an empty folder.
    if (fs::is_directory(bundleFile, ec)) {
        error = "'" + bundleFile.string() + "' is a folder";
        return false;
    }
    // Done before the source check, so even a missing source folder leaves no older bundle. A file
    // that was not there is no error.
    fs::remove(bundleFile, ec);
    if (!CheckSource(sourceFolder, error)) return false;
    if (bundleFile.has_parent_path()) {
        fs::create_directories(bundleFile.parent_path(), ec);
        if (ec) {
            error = "cannot create '" + bundleFile.parent_path().string() + "': " + ec.message();
            return false;
        }
    }
    // Packed beside the target and renamed into place, so the bundle file is whole or absent.
    fs::path partial = bundleFile;
    // Appends to the file name without a separator: "out/bundle" becomes "out/bundle.partial", in
    // the same folder, so the rename stays within one file system.
    partial += ".partial";
    if (!WriteAndVerify(sourceFolder, partial, error)) {
        fs::remove(partial, ec);
        return false;
    }
    fs::rename(partial, bundleFile, ec);
    if (ec) {
        error = "cannot move the bundle to '" + bundleFile.string() + "': " + ec.message();
        // Reuses ec, which is why the message is put together first.
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace Quintara::BundleBuild
