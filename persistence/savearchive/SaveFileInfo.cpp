/*
 * Builds the record of an archive on disk and refuses an empty path, since equality and hash rest
 * on it.
 */
#include "persistence/savearchive/SaveFileInfo.h"

#include "framework/errors/ArgumentException.h"

namespace Quintara::Persistence {

SaveFileInfo::SaveFileInfo(std::string gameInformation, std::string path)
    : gameInformation_(std::move(gameInformation)), archivePath_(std::move(path)) {
    // Tests the member because path has already been moved from.
    if (archivePath_.empty()) throw KVKit::ArgumentException("String null or empty: path");
}

}  // namespace Quintara::Persistence
