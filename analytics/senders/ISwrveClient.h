#pragma once

namespace Quintara::Analytics {

class SwrveCustomButtonListener;
class SwrveInAppMessageListener;

// The engagement client as the start-up sees it.
class ISwrveClient {
public:
    virtual ~ISwrveClient() = default;
    virtual SwrveCustomButtonListener* CustomButtonListener() = 0;
    virtual SwrveInAppMessageListener* InAppMessageListener() = 0;
    virtual bool IsInitialized() = 0;
    virtual void StartEventsListeners() = 0;
};

}  // namespace Quintara::Analytics
