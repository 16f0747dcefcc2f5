#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testsupport/TempDir.h"

namespace ContentTesting {

// Authored content in a temporary folder, written piece by piece as the tests need it.
class ContentFixture {
public:
    struct Level {
        std::string id;
        std::string source;   // file name in the package folder
        std::string picture;  // the source text; nothing is written when empty
        std::string extra;    // more JSON members of the level entry, each with a leading comma
    };

    std::filesystem::path Content() const { return dir_ / "content"; }
    std::filesystem::path Path(const std::string& relative) const { return dir_ / relative; }

    void Write(const std::string& relative, const std::string& text) const {
        const auto path = Content() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void Campaign(const std::string& bundle, const std::string& id, const std::string& mainIds,
                  const std::string& extraIds = "") const {
        Write(bundle + "/campaign.json", R"({"Id": ")" + id + R"(", "CampaignPackageIds": [)" + mainIds +
                                             R"(], "ExtraPackageIds": [)" + extraIds +
                                             R"(], "ProgressionVersion": 2})");
    }

    void Package(const std::string& bundle, const std::string& id, const std::vector<Level>& levels,
                 const std::string& color = "#336699") const {
        std::string list;
        for (const auto& level : levels) {
            if (!list.empty()) list += ", ";
            list += R"({"Id": ")" + level.id + R"(", "Source": ")" + level.source + R"(", "Name": {"en": "N )" +
                    level.id + R"(", "es": "E )" + level.id + R"(", "de": "D )" + level.id + R"("})" + level.extra +
                    "}";
            if (!level.picture.empty()) Write(bundle + "/" + id + "/" + level.source, level.picture);
        }
        Write(bundle + "/" + id + "/package.json", R"({"Id": ")" + id + R"(", "Color": ")" + color +
                                                       R"(", "Price": 3, "StarsToUnlock": 4, "Title": {"en": "T )" +
                                                       id + R"(", "es": "TE )" + id + R"(", "de": "TD )" + id +
                                                       R"("}, "Levels": [)" + list + "]}");
    }

private:
    Engine::Testing::TempDir dir_;
};

// A 5x5 picture line logic settles: corners and a centre.
inline const char* kCorners =
    "# corners\n"
    "palette r=#d8434b k=#2d2a32\n"
    "rr.rr\n"
    "r...r\n"
    "..k..\n"
    "r...r\n"
    "rr.rr\n";

// A 7x5 picture line logic settles: full rows and one open cell.
inline const char* kStripes =
    "palette a=#102030 b=#fff7e8\n"
    "\n"
    "aaaaaaa\n"
    "bbbbbbb\n"
    "aaaaaaa\n"
    "bbbbbb.\n"
    "aaaaaaa\n";

}  // namespace ContentTesting
