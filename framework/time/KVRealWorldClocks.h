#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/app/IKVAppComponent.h"
#include "framework/time/IKVRealWorldClocks.h"
#include "framework/time/ITimeService.h"
#include "framework/time/KVClockInfo.h"
#include "framework/util/IKVJsonStore.h"

namespace KVKit {

// The framework module of real-world clocks. Every change is saved at once, as one JSON object
// from clock id to clock under PersistentKey; Shutdown and ForcePersist save again.
class KVRealWorldClocks : public IKVRealWorldClocks, public IKVAppComponent {
public:
    static constexpr const char* PersistentKey = "_KVRealWorldClocks";

    // A module with the clocks stored under PersistentKey (none when nothing readable is stored).
    // store must be given (argument-null error naming "store"); timeService defaults to the
    // system clock.
    static std::shared_ptr<KVRealWorldClocks> Create(std::shared_ptr<IKVJsonStore> store,
                                                     std::shared_ptr<const ITimeService> timeService = nullptr);

    KVClockInfo SetClock(const std::string& id, const DateTime& startTime, const DateTime& endTime) override;
    KVClockInfo SetClock(const std::string& id, double offsetInSeconds) override;
    std::optional<KVClockInfo> GetClock(const std::string& id) override;
    void RemoveClock(const std::string& id) override;

    void Initialize() override {}
    void Shutdown() override { Save(); }
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override { Save(); }
    bool Initialized() const override { return true; }

    // The clocks in their stored form, and back (entries that cannot be read are skipped).
    static std::string ToJson(const std::map<std::string, KVClockInfo>& clocks);
    static std::map<std::string, KVClockInfo> FromJson(const std::string& json,
                                                       const std::shared_ptr<const ITimeService>& timeService);

private:
    KVRealWorldClocks(std::shared_ptr<IKVJsonStore> store, std::shared_ptr<const ITimeService> timeService);
    void Save();

    std::shared_ptr<IKVJsonStore> store_;
    std::shared_ptr<const ITimeService> timeService_;
    std::map<std::string, KVClockInfo> clocks;
};

}  // namespace KVKit
