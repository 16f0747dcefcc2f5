#pragma once
#include "platform/notifications/ILocalNotificationPlugin.h"

namespace Platform {

// This platform has no local notifications: scheduling shows nothing ever (said once on the
// console), the other calls do nothing, and no run was opened by a notification.
class LinuxNotificationPlugin : public ILocalNotificationPlugin {
public:
    void Schedule(const ScheduleRequest& request) override;
    void Cancel(std::int32_t id) override;
    void ClearGroup() override;
    void CreateDefaultChannel(const std::shared_ptr<AndroidJavaObject>& context) override;
    std::int32_t GetClickedNotificationId() override;

private:
    bool warned_ = false;
};

}  // namespace Platform
