#pragma once
#include <atomic>
#include <memory>

#include "framework/async/CancellationToken.h"

namespace KVKit::AsyncTools {

// Hands out tokens and cancels them all at once.
class CancellationTokenSource {
public:
    CancellationToken Token() const { return CancellationToken(flag_); }
    void Cancel() { flag_->store(true, std::memory_order_release); }
    bool IsCancellationRequested() const { return flag_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace KVKit::AsyncTools
