#pragma once
#include <functional>
#include <string>

namespace KVKit {

// An archive kept on disk, as the local archive store lists it. Equal when the paths are equal.
class SaveFileInfo {
public:
    // Throws ArgumentException "String null or empty: path" for an empty path.
    SaveFileInfo(std::string gameInformation, std::string path);

    const std::string& GameInformation() const { return gameInformation_; }
    const std::string& ArchivePath() const { return archivePath_; }

    bool operator==(const SaveFileInfo& other) const { return archivePath_ == other.archivePath_; }

private:
    std::string gameInformation_;
    std::string archivePath_;
};

}  // namespace KVKit

template <>
struct std::hash<KVKit::SaveFileInfo> {
    size_t operator()(const KVKit::SaveFileInfo& info) const noexcept {
        return std::hash<std::string>()(info.ArchivePath());
    }
};
