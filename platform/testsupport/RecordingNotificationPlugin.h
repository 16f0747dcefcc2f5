#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/notifications/ILocalNotificationPlugin.h"

namespace Platform::Testing {

// A notification plugin that records every call in order and answers the clicked id it is given.
class RecordingNotificationPlugin : public ILocalNotificationPlugin {
public:
    enum class CallKind { Schedule, Cancel, ClearGroup, CreateDefaultChannel, GetClickedNotificationId };
    struct Call {
        CallKind kind;
        std::int32_t id = 0;  // Schedule and Cancel
    };

    std::vector<Call> calls;
    std::vector<ScheduleRequest> scheduled;  // every Schedule request, in order
    std::vector<std::int32_t> cancelled;     // every Cancel id, in order
    int clearGroupCount = 0;
    int createChannelCount = 0;
    std::int32_t clickedId = -1;  // what GetClickedNotificationId answers

    void Schedule(const ScheduleRequest& request) override {
        calls.push_back({CallKind::Schedule, request.id});
        scheduled.push_back(request);
    }
    void Cancel(std::int32_t id) override {
        calls.push_back({CallKind::Cancel, id});
        cancelled.push_back(id);
    }
    void ClearGroup() override {
        calls.push_back({CallKind::ClearGroup});
        ++clearGroupCount;
    }
    void CreateDefaultChannel(const std::shared_ptr<AndroidJavaObject>&) override {
        calls.push_back({CallKind::CreateDefaultChannel});
        ++createChannelCount;
    }
    std::int32_t GetClickedNotificationId() override {
        calls.push_back({CallKind::GetClickedNotificationId});
        return clickedId;
    }

    // The ids of the Schedule requests, in order.
    std::vector<std::int32_t> ScheduledIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& r : scheduled) ids.push_back(r.id);
        return ids;
    }
    void Clear() {
        calls.clear();
        scheduled.clear();
        cancelled.clear();
        clearGroupCount = 0;
        createChannelCount = 0;
    }
};

}  // namespace Platform::Testing
