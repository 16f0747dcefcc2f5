/*
 * Rewrites the completion flags of a package's levels straight in the game database, a whole
 * package at a time. Each row's buttons lead through SetLevels to MarkPackage, which writes level
 * by level with MarkLevel; the campaign is then refreshed and its map opened. The order matters,
 * as the refresh has to come after the writes to pick them up. CampaignProgressionQATool uses
 * MarkPackage alone, on a campaign its caller hands over.
 */
#include "app/devtools/MapProgressionQATools.h"

#include <imgui.h>

#include "app/devtools/QAPanelsTool.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "engine/core/Debug.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/analytics/PackFinished.h"
#include "startup/services/GameServices.h"

namespace Quintara::QATools {
namespace {

using Persistence::LevelProgressDao;
using ServiceLocator::GameServices;

// Marks one level; a level without a row gets a new one of `type`.
void MarkLevel(Persistence::IDatabase& database, Campaign::CampaignType type, const std::string& levelId,
               bool completed) {
    // An existing row is read first and written back with only Completed changed, so the rest of
    // the level's progress is kept.
    auto row = database.GetObjectOrDefault<LevelProgressDao>("Id", levelId);
    LevelProgressDao progress = row ? *row : LevelProgressDao::FromLevelId(type, levelId);
    progress.Completed = completed;
    database.InsertData(progress);
}

// The package's levels: every one gets `completed`, or with allButLast the last one gets the opposite.
bool MarkPackage(Campaign::ICampaignProgression& campaign, Campaign::CampaignType type, const std::string& packageId,
                 bool allButLast, bool completed) {
    auto database = Persistence::DatabaseUtils::LocateDatabase();
    auto package = campaign.GetPackageResourcesProvider(packageId);
    // Everything is checked before the first write, so a false result means that no level was
    // touched.
    if (!database || !package || !package->PackageConfig()) {
        Engine::Debug::LogWarning("[QATools] No package " + packageId + " or no game database");
        return false;
    }
    // With allButLast and completed both set, a package of three levels gets true, true, false:
    // the last level is cleared even if it was completed before. A package without levels writes
    // nothing and still counts as done.
    const auto& levels = package->PackageConfig()->LevelIds;
    for (std::size_t i = 0; i < levels.size(); ++i)
        MarkLevel(*database, type, levels[i], allButLast && i + 1 == levels.size() ? !completed : completed);
    return true;
}

}  // namespace

void QAToolsPackButtons::Setup(std::string id, std::function<void()> complete, std::function<void()> almostComplete,
                               std::function<void()> erase) {
    packageName = std::move(id);
    onComplete = std::move(complete);
    onAlmostComplete = std::move(almostComplete);
    onErase = std::move(erase);
}

// Looked up on each call rather than kept; the result may be null, which BuildRows and SetLevels
// check.
std::shared_ptr<Campaign::IMapCampaignProgression> MapProgressionQATools::Campaign() const {
    if (isExpert) return GameServices::GetService<Campaign::IExpertCampaignProgression>();
    return GameServices::GetService<Campaign::IClassicCampaignProgression>();
}

void MapProgressionQATools::OnShown() {
    if (rows.empty()) BuildRows();
}

void MapProgressionQATools::BuildRows() {
    rows.clear();
    auto campaign = Campaign();
    if (!campaign || !campaign->CampaignConfig()) return;
    for (const auto& id : campaign->CampaignConfig()->CampaignPackageIds) {
        QAToolsPackButtons row;
        // Each action keeps its own copy of the id but a bare pointer to this tool, so the tool
        // must not be copied or moved while its rows are in use.
        row.Setup(
            id, [this, id] { CompletePackage(id); }, [this, id] { AlmostCompletePackage(id); },
            [this, id] { ErasePackage(id); });
        rows.push_back(std::move(row));
    }
}

bool MapProgressionQATools::SetLevels(const std::string& packageId, bool allButLast, bool completed) {
    auto campaign = Campaign();
    // New rows are classic ones, also on the expert map.
    if (!campaign || !MarkPackage(*campaign, Campaign::CampaignType::Classic, packageId, allButLast, completed))
        return false;
    campaign->RefreshCurrentProgression();
    return true;
}

void MapProgressionQATools::CompletePackage(const std::string& packageId) {
    // SetLevels succeeds only with a campaign, a package and its config, which is why neither
    // campaign nor package is checked again below.
    if (!SetLevels(packageId, false, true)) return;
    auto campaign = Campaign();
    auto package = campaign->GetPackageResourcesProvider(packageId);
    campaign->GoToCampaignScene(Campaign::MapSceneArguments::Create(package));
    // Only a full completion sends this event; the almost complete and erase actions do not.
    Analytics::QuintaraAmplitudeAnalytics::PackFinished::Send(campaign, package);
}

void MapProgressionQATools::AlmostCompletePackage(const std::string& packageId) {
    // Unlike CompletePackage, this hands the map no arguments.
    if (SetLevels(packageId, true, true)) Campaign()->GoToCampaignScene(nullptr);
}

// Erasing deletes no rows: each level is written with Completed false, and one that had no row
// gets one.
void MapProgressionQATools::ErasePackage(const std::string& packageId) {
    if (SetLevels(packageId, false, false)) Campaign()->GoToCampaignScene(nullptr);
}

void MapProgressionQATools::Draw() {
    // While the campaign or its config is not there, the rows stay empty and this tries again on
    // each frame.
    if (rows.empty()) BuildRows();
    for (auto& row : rows) {
        ImGui::TextUnformatted(row.packageName.c_str());
        ImGui::SameLine();
        if (ImGui::Button(("Complete##" + row.packageName).c_str())) row.Complete();
        QAPanelsTool::Track("Map/" + row.packageName + "/Complete");
        ImGui::SameLine();
        if (ImGui::Button(("Almost##" + row.packageName).c_str())) row.AlmostComplete();
        QAPanelsTool::Track("Map/" + row.packageName + "/AlmostComplete");
        ImGui::SameLine();
        if (ImGui::Button(("Erase##" + row.packageName).c_str())) row.Erase();
        QAPanelsTool::Track("Map/" + row.packageName + "/Erase");
    }
}

// The result is dropped: a missing package or database shows only as MarkPackage's warning in the
// log.
void CampaignProgressionQATool::CompletePackage(Campaign::ICampaignProgression& campaign,
                                                const std::string& packageId) {
    MarkPackage(campaign, campaign.Type(), packageId, false, true);
}

void CampaignProgressionQATool::AlmostCompletePackage(Campaign::ICampaignProgression& campaign,
                                                      const std::string& packageId) {
    MarkPackage(campaign, campaign.Type(), packageId, true, true);
}

void CampaignProgressionQATool::ErasePackage(Campaign::ICampaignProgression& campaign, const std::string& packageId) {
    MarkPackage(campaign, campaign.Type(), packageId, false, false);
}

}  // namespace Quintara::QATools
