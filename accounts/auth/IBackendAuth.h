#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/HostedBackendAuth.h"

namespace Quintara::Accounts {

// One authentication instance of the hosted backend, as the authentication module uses it: the
// game user of the default app, or the cross-app server user of the named app. The hosted
// backend's client fills it in the game; tests script it. Callbacks may run on any thread.
using BackendUser = Platform::HostedBackendUser;
using BackendTaskState = Platform::BackendTaskState;
template <class T>
using BackendTaskResult = Platform::BackendTaskResult<T>;
using IBackendAuth = Platform::IHostedBackendAuth;

// App id, API key and project id of the named cross-app app.
struct KVServerOptions {
    std::string appId;
    std::string apiKey;
    std::string projectId;
    // Without a project id or an API key the app cannot sign in.
    bool IsComplete() const { return !apiKey.empty() && !projectId.empty(); }
};

// Where the authentication module gets its two instances.
struct BackendAuthSource {
    // The default app's instance (the game user).
    std::function<std::shared_ptr<IBackendAuth>()> DefaultAuth;
    // The instance of a new app with these options and this name (the server user).
    std::function<std::shared_ptr<IBackendAuth>(const KVServerOptions& options, const std::string& name)> NamedAppAuth;
};

// The hosted backend's client: the default app's instance, and a new named app's.
BackendAuthSource HostedBackendAuthSource();

}  // namespace Quintara::Accounts
