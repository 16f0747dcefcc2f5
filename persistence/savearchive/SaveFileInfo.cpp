#include "persistence/savearchive/SaveFileInfo.h"

#include "framework/errors/ArgumentException.h"

namespace KVKit {

SaveFileInfo::SaveFileInfo(std::string gameInformation, std::string path)
    : gameInformation_(std::move(gameInformation)), archivePath_(std::move(path)) {
    if (archivePath_.empty()) throw ArgumentException("String null or empty: path");
}

}  // namespace KVKit
