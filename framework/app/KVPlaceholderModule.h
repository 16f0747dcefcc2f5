#pragma once
#include <string>

#include "framework/app/IKVAppComponent.h"

namespace KVKit {

// A framework module whose subsystem is not built yet: it initialises at once, reports itself
// initialised and does nothing else. Its name says which module it stands for in the log.
class KVPlaceholderModule : public IKVAppComponent {
public:
    explicit KVPlaceholderModule(std::string moduleName) : name_(std::move(moduleName)) {}

    const std::string& Name() const { return name_; }

    void Initialize() override { initialized_ = true; }
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return initialized_; }

private:
    std::string name_;
    bool initialized_ = false;
};

}  // namespace KVKit
