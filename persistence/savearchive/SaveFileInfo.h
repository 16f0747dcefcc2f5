#pragma once
#include <functional>
#include <string>

namespace Quintara::Persistence {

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

}  // namespace Quintara::Persistence

template <>
struct std::hash<Quintara::Persistence::SaveFileInfo> {
    size_t operator()(const Quintara::Persistence::SaveFileInfo& info) const noexcept {
        return std::hash<std::string>()(info.ArchivePath());
    }
};
