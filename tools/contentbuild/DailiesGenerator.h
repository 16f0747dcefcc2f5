#pragma once
#include <filesystem>
#include <string>

namespace Quintara::ContentBuild {

// Writes the daily campaign's content in the authored form (campaign.json, a package folder a
// month with its package.json and one picture a day), so that it is read and checked like every
// authored level. One package a month from January 2017, without gaps: "Dailies<yyyy>_<MM>",
// day d at position d - 1, level ids "levelId_<yyyymmdd>" (far above the authored ones). The
// pictures are drawn from a fixed seed per day and redrawn until their clues have one solution
// that line logic alone finds, so the same months always give the same content.
class DailiesGenerator {
public:
    DailiesGenerator() = delete;

    static constexpr const char* kCampaignId = "dailies";
    static constexpr int kFirstYear = 2017;

    // Writes `months` months into <folder>/dailies, replacing what an earlier run wrote there.
    // False with `error` set when the folder cannot be written or `months` is not 1 to 1200.
    static bool Write(const std::filesystem::path& folder, int months, std::string& error);
};

}  // namespace Quintara::ContentBuild
