#pragma once
#include <string>

#include "framework/util/Event.h"
#include "platform/analytics/IEngagementSdk.h"

namespace Quintara::Analytics {

// Raises the engagement SDK's in-app message callbacks as events, with the message format.
class SwrveInAppMessageListener : public Platform::IEngagementInAppMessageListener {
public:
    KVKit::Event<const std::string&> OnSwrveInAppMessageShow;
    KVKit::Event<const std::string&> OnSwrveInAppMessageShowing;
    KVKit::Event<const std::string&> OnSwrveInAppMessageDismiss;
    void OnShow(const std::string& format) override { OnSwrveInAppMessageShow.Invoke(format); }
    void OnShowing(const std::string& format) override { OnSwrveInAppMessageShowing.Invoke(format); }
    void OnDismiss(const std::string& format) override { OnSwrveInAppMessageDismiss.Invoke(format); }
};

// Raises a message's custom button action as an event, with the action text.
class SwrveCustomButtonListener : public Platform::IEngagementCustomButtonListener {
public:
    KVKit::Event<const std::string&> OnSwrveCustomAction;
    void OnAction(const std::string& customAction) override { OnSwrveCustomAction.Invoke(customAction); }
};

}  // namespace Quintara::Analytics
