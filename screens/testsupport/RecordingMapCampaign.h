/*
 * Lets a test run code that opens a campaign map and then look at what it passed.
 * GoToCampaignScene appends to a list, while the queries give fixed answers that amount to a
 * campaign without progress: no stars, locked packages, no providers. One template serves the
 * classic and the expert interface, and the expert class adds the access answers.
 */
#pragma once
// A map campaign for the screens' tests: answers every question with nothing and records the map
// arguments it was opened with.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"

namespace ScreensTesting {

// Each override must match a virtual function of Interface or of the stub, so an interface that
// lacks these map calls does not compile here.
template <class Interface>
class RecordingMap : public Quintara::Campaign::Testing::CampaignProgressionStub, public Interface {
public:
    using PackagePtr = std::shared_ptr<Quintara::Campaign::PackageResourcesProvider>;
    void GoToCampaignScene(std::shared_ptr<Quintara::SceneManagement::SceneArguments> args) override {
        // Arguments of another type are recorded as null as well, so the list's size still equals
        // the number of calls.
        opened.push_back(std::dynamic_pointer_cast<Quintara::Campaign::MapSceneArguments>(args));
    }
    int CurrentStars() const override { return 0; }
    const std::optional<Quintara::Campaign::PackCostRemoteConfig>& PackageCostRemoteConfig() const override {
        // The return type is a reference, so the empty optional has to be a member; a temporary
        // would be gone by the time the caller reads it.
        return cost;
    }
    bool IsPackageUnlocked(const std::string&) const override { return false; }
    bool IsNextPackageUnlocked(const std::string&) const override { return false; }
    bool IsPreviousPackageUnlocked(const std::string&) const override { return false; }
    bool IsPackageCompleted(const std::string&) const override { return false; }
    PackagePtr GetLastUnlockedPackageResourcesProvider() const override { return nullptr; }
    PackagePtr GetNextPackageResourcesProvider(const std::string&) const override { return nullptr; }
    PackagePtr GetNextPackageResourcesProvider(const PackagePtr&) const override { return nullptr; }

    // One entry a map opening (null arguments included).
    std::vector<std::shared_ptr<Quintara::Campaign::MapSceneArguments>> opened;
    std::optional<Quintara::Campaign::PackCostRemoteConfig> cost;
};

using RecordingClassic = RecordingMap<Quintara::Campaign::IClassicCampaignProgression>;

class RecordingExpert : public RecordingMap<Quintara::Campaign::IExpertCampaignProgression> {
public:
    bool IsUnlocked() const override { return true; }
    bool IsFeatureEnabled() const override { return true; }
    // Together with the two answers above this is a player who may enter expert but has not bought
    // full access.
    bool HasFullExpertAccess() const override { return false; }
    void OnFullAccessBought() override {}
    const Quintara::Campaign::ExpertRemoteConfig& Config() const override { return config_; }

private:
    Quintara::Campaign::ExpertRemoteConfig config_;
};

}  // namespace ScreensTesting
