#pragma once
#include <atomic>
#include <memory>

namespace KVKit::AsyncTools {

// A flag that a CancellationTokenSource raises once; the default token is never cancelled.
// Any thread may read it.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return flag_ && flag_->load(std::memory_order_acquire); }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace KVKit::AsyncTools
