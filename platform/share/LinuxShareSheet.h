#pragma once
#include "platform/share/IShareSheet.h"

namespace Platform {

// Linux has no share sheet: every share answers NotAvailable at once and nothing is sent.
class LinuxShareSheet : public IShareSheet {
public:
    static constexpr const char* NOT_AVAILABLE = "[ShareSheet] Sharing is not available on this platform";

    bool IsAvailable() const override { return false; }
    void Share(const std::string& text, const std::vector<std::string>& filePaths,
               std::function<void(Result)> onResult) override;
};

}  // namespace Platform
