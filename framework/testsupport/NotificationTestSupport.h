#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/analytics/IAnalytics.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "framework/util/IKVJsonStore.h"
#include "platform/testsupport/RecordingNotificationPlugin.h"

namespace KVKit::Testing {

// Serialized objects kept in memory.
class MemoryJsonStore : public IKVJsonStore {
public:
    std::map<std::string, std::string> entries;
    void SaveJson(const std::string& key, const std::string& json) override { entries[key] = json; }
    std::optional<std::string> LoadJson(const std::string& key) override {
        auto it = entries.find(key);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
};

// Every event sent, in order.
class RecordingAnalyticsSink : public IAnalytics {
public:
    struct Sent {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    std::vector<Sent> events;
    void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) override {
        events.push_back({eventName, eventParameters});
    }
};

// The notification system over a recording plugin, a memory store and a recording sink, with
// notifications allowed unless told otherwise. Configure it before the first instance().
struct RecordingNotifications {
    std::shared_ptr<Platform::Testing::RecordingNotificationPlugin> plugin =
        std::make_shared<Platform::Testing::RecordingNotificationPlugin>();
    std::shared_ptr<MemoryJsonStore> store = std::make_shared<MemoryJsonStore>();
    std::shared_ptr<RecordingAnalyticsSink> analytics = std::make_shared<RecordingAnalyticsSink>();

    // Hands the three to KVNotificationSystem; allowedByDefault is what an unset switch means.
    void Configure(bool allowedByDefault = true,
                   std::function<std::chrono::system_clock::time_point()> now = nullptr) const {
        KVNotificationSystem::Configure({plugin, store, analytics, allowedByDefault, std::move(now)});
    }
};

}  // namespace KVKit::Testing
