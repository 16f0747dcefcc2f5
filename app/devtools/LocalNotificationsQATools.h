#pragma once
#include "app/devtools/IQATool.h"

namespace Quintara::QATools {

// Asks for the notification permission and sends a test notification ten seconds ahead through
// the framework's notification system (which this panel creates on first use).
class LocalNotificationsQATools : public IQATool {
public:
    std::string Name() const override { return "Notifications"; }
    void Draw() override;

    void RequestPermission();
    void TriggerNotification();
};

}  // namespace Quintara::QATools
