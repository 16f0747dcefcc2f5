#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Quintara::Services {

// One game service the controller must dispose: its interface name (for the log) and how to
// dispose it. An empty entry stands for a service whose creation failed.
struct DisposableService {
    std::string name;
    std::shared_ptr<void> service;
    std::function<void()> dispose;

    explicit operator bool() const { return service != nullptr; }

    // Wraps a service that has Dispose().
    template <class T>
    static DisposableService Of(std::string name, const std::shared_ptr<T>& service) {
        if (!service) return {};
        return DisposableService{std::move(name), service, [service] { service->Dispose(); }};
    }
};

}  // namespace Quintara::Services
