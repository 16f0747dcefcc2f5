/*
 * Builds a campaign of monthly picture packages as text and JSON files. Write clears the campaign
 * folder, then goes month by month: for each day it has DrawPicture make a grid, stores it as a
 * text file and adds a level record naming that file, and it closes the month with package.json.
 * campaign.json comes last, once the list of package ids is complete. The random numbers come from
 * a generator seeded with the date, so a day's picture depends neither on the other days nor on
 * the number of months. The first error ends the run.
 */
#include "tools/contentbuild/DailiesGenerator.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "tools/contentbuild/ContentCheck.h"
#include "tools/contentbuild/PictureSource.h"

namespace Quintara::ContentBuild {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The month tables below are indexed by month - 1 and need twelve entries each.
constexpr const char* kMonthsEn[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthsEs[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                     "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// The names end up in JSON, and dump throws on bytes that are not UTF-8, so "März" has to be
// compiled as UTF-8.
constexpr const char* kMonthsDe[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
// One ink a month of the year, dark enough on the light board.
constexpr const char* kInks[] = {"#3d5a80", "#c0392b", "#2e8b57", "#8e44ad", "#d35400", "#16a085",
                                 "#b7950b", "#1f618d", "#a04000", "#6c3483", "#7b241c", "#117864"};
constexpr const char* kSwatches[] = {"#dbe7f3", "#f6d5d1", "#d3eddf", "#e6d6ee", "#f8dcc6", "#cfeee8",
                                     "#f3e9bf", "#d0e2f0", "#efd8c8", "#e2d3ea", "#ecd2cf", "#cde6e3"};

// Takes month as 1 to 12. The full century rule matters, since 1200 months reach December 2116:
// February 2100 gets 28 days, as 2100 divides by 100 but not by 400.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// A small, fixed generator (splitmix64), so the content does not depend on the standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Both ends are included: Between(5, 10) takes a remainder of 0 to 5 and adds 5. high must not
    // be below low, as high = low - 1 would divide by zero.
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }

private:
    std::uint64_t state_;
};

// A left-right symmetric figure, as small sprites are; redrawn until line logic solves it.
std::vector<std::string> DrawPicture(int year, int month, int day) {
    // Packs the date into one number, 20170105 for 5 January 2017, so no two days share a seed.
    Random random(static_cast<std::uint64_t>(year) * 10000 + static_cast<std::uint64_t>(month) * 100 +
                  static_cast<std::uint64_t>(day));
    LevelPicture picture;
    picture.Palette['a'] = *PictureSource::ParseColour(kInks[month - 1]);
    // There is no limit on attempts: the loop ends only with an accepted figure. The generator
    // runs on between attempts, so a redraw continues the sequence instead of repeating the failed
    // figure.
    for (int attempt = 0;; ++attempt) {
        const int width = random.Between(5, 10);
        const int height = random.Between(5, 10);
        const int density = random.Between(50, 70);
        picture.Width = width;
        picture.Height = height;
        picture.Cells.assign(static_cast<std::size_t>(width * height), LevelPicture::kBackground);
        picture.RowLines.assign(static_cast<std::size_t>(height), 0);
        bool painted = false;
        for (int y = 0; y < height; ++y) {
            // Draws the left half with the middle column and mirrors it. Width 7 visits x 0 to 3,
            // where 3 is its own mirror; width 8 visits 0 to 3 and mirrors them to 7 down to 4.
            for (int x = 0; x < (width + 1) / 2; ++x) {
                if (!random.Chance(density)) continue;
                picture.Cells[static_cast<std::size_t>(x + y * width)] = 'a';
                picture.Cells[static_cast<std::size_t>(width - 1 - x + y * width)] = 'a';
                painted = true;
            }
        }
        int line = 0;
        // An empty result from CluesProblem means acceptance. A grid without a painted cell is
        // turned down before that check.
        if (!painted || !ContentCheck::CluesProblem(picture, line).empty()) continue;
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y)
            rows.emplace_back(picture.Cells.begin() + y * width, picture.Cells.begin() + (y + 1) * width);
        return rows;
    }
}

bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test makes the last buffered bytes count, as a full disk may show only at
    // this point. A failed open is caught by the same test.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

bool DailiesGenerator::Write(const fs::path& folder, int months, std::string& error) {
    // Checked before the folder is removed, so a bad count leaves earlier content in place.
    if (months < 1 || months > 1200) {
        error = "the number of months must be 1 to 1200, not " + std::to_string(months);
        return false;
    }
    const fs::path campaignFolder = folder / kCampaignId;
    std::error_code ec;
    fs::remove_all(campaignFolder, ec);
    fs::create_directories(campaignFolder, ec);
    if (ec) {
        error = "cannot create " + campaignFolder.string() + ": " + ec.message();
        return false;
    }
    Json packageIds = Json::array();
    for (int n = 0; n < months; ++n) {
        // n = 13 gives year 2018 and month 2, thus the id Dailies2018_02.
        const int year = kFirstYear + n / 12;
        const int month = n % 12 + 1;
        const std::string id = "Dailies" + std::to_string(year) + "_" + TwoDigits(month);
        packageIds.push_back(id);
        const fs::path packageFolder = campaignFolder / id;
        fs::create_directories(packageFolder, ec);
        if (ec) {
            error = "cannot create " + packageFolder.string() + ": " + ec.message();
            return false;
        }
        Json levels = Json::array();
        for (int day = 1; day <= DaysInMonth(year, month); ++day) {
            const std::string source = TwoDigits(day) + "_day.txt";
            // The palette letter has to be the 'a' that DrawPicture paints with.
            std::string text = "# " + std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) +
                               "\npalette a=" + kInks[month - 1] + "\n";
            for (const auto& row : DrawPicture(year, month, day)) text += row + "\n";
            if (!WriteText(packageFolder / source, text, error)) return false;
            const std::string y = std::to_string(year), d = std::to_string(day);
            Json level;
            level["Id"] = "levelId_" + y + TwoDigits(month) + TwoDigits(day);
            level["Source"] = source;
            level["Difficulty"] = "Easy";
            level["Name"] = {{"en", kMonthsEn[month - 1] + std::string(" ") + d + ", " + y},
                             {"es", d + " de " + kMonthsEs[month - 1] + " de " + y},
                             {"de", d + ". " + kMonthsDe[month - 1] + " " + y}};
            levels.push_back(std::move(level));
        }
        Json package;
        package["Id"] = id;
        package["Color"] = kSwatches[month - 1];
        package["Price"] = 0;
        package["StarsToUnlock"] = 0;
        package["Title"] = {{"en", kMonthsEn[month - 1] + std::string(" ") + std::to_string(year)},
                            {"es", kMonthsEs[month - 1] + std::string(" de ") + std::to_string(year)},
                            {"de", kMonthsDe[month - 1] + std::string(" ") + std::to_string(year)}};
        package["Levels"] = std::move(levels);
        if (!WriteText(packageFolder / "package.json", package.dump(2) + "\n", error)) return false;
    }
    Json campaign;
    campaign["Id"] = kCampaignId;
    campaign["CampaignPackageIds"] = std::move(packageIds);
    // An explicit empty array, since a default Json would be written as null.
    campaign["ExtraPackageIds"] = Json::array();
    campaign["ProgressionVersion"] = 1;
    return WriteText(campaignFolder / "campaign.json", campaign.dump(2) + "\n", error);
}

}  // namespace Quintara::ContentBuild
