/*
 * Bundles a success and a failure callback into one object that an operation can report to. Both
 * must be set at construction, so the two methods call them without a check, and subclasses may
 * override either method.
 */
#pragma once
#include <functional>
#include <string>

#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/KVStatusCode.h"

namespace KVKit {

// A pair of callbacks for an operation that reports success with a value or failure with a code.
template <class T>
class ActionResultListener {
public:
    ActionResultListener(std::function<void(T)> successCallback,
                         std::function<void(KVStatusCode, const std::string&)> errorCallback)
        : successCallback_(std::move(successCallback)), errorCallback_(std::move(errorCallback)) {
        // Tests the members, because the parameters have been moved from by now.
        if (!successCallback_) throw ArgumentNullException("successCallback");
        if (!errorCallback_) throw ArgumentNullException("errorCallback");
    }
    virtual ~ActionResultListener() = default;

    // The result is moved on, so it is not copied again on its way to the callback.
    virtual void OnSuccess(T result) { successCallback_(std::move(result)); }
    virtual void OnFail(KVStatusCode result, const std::string& errorMessage) { errorCallback_(result, errorMessage); }

private:
    std::function<void(T)> successCallback_;
    std::function<void(KVStatusCode, const std::string&)> errorCallback_;
};

}  // namespace KVKit
