/*
 * Answers authentication calls without any backend: logins return a promise that is already
 * rejected, and token fetches call back before they return. Listeners are really stored, but only
 * the logged-off event is ever raised.
 */
#include "accounts/KVAuthPlaceholder.h"

#include "framework/errors/KVException.h"

namespace Quintara::Accounts {
namespace {

KVKit::Promise<void> NotAvailable() {
    return KVKit::Promise<void>::Rejected(
        KVKit::KVException(KVAuthPlaceholder::NOT_AVAILABLE, KVKit::KVStatusCode::ERROR_OPERATION));
}

// The provider is echoed so that a caller with several fetches can tell the answers apart. The
// check matters because calling an empty std::function throws.
void NoUser(const IKVAuthResult& callback, Providers providerId) {
    if (callback) callback(KVAuthResult(false, KVAuthPlaceholder::NO_USER_IS_LOGGED_IN, {}, {}, providerId));
}

}  // namespace

int KVAuthPlaceholder::AddLoggedIntoGameAuth(std::function<void()> handler) {
    return loggedIntoGameAuth_.Subscribe(std::move(handler));
}
void KVAuthPlaceholder::RemoveLoggedIntoGameAuth(int token) { loggedIntoGameAuth_.Unsubscribe(token); }
int KVAuthPlaceholder::AddLoggedOffFromGameAuth(std::function<void()> handler) {
    return loggedOffFromGameAuth_.Subscribe(std::move(handler));
}
void KVAuthPlaceholder::RemoveLoggedOffFromGameAuth(int token) { loggedOffFromGameAuth_.Unsubscribe(token); }

// Raised on every call, though no user was signed in, so code that cleans up on logout still runs.
void KVAuthPlaceholder::LogoutGameUser() { loggedOffFromGameAuth_.Invoke(); }

KVKit::Promise<void> KVAuthPlaceholder::LoginWithInstallation() { return NotAvailable(); }
KVKit::Promise<void> KVAuthPlaceholder::LoginWithFacebook(const std::string&, const std::string&) {
    return NotAvailable();
}
KVKit::Promise<void> KVAuthPlaceholder::LoginWithApple(const std::string&, const std::string&) {
    return NotAvailable();
}

void KVAuthPlaceholder::GetGameIdToken(IKVAuthResult callback, Providers providerId) { NoUser(callback, providerId); }
void KVAuthPlaceholder::GetCrossAppIdToken(IKVAuthResult callback, Providers providerId) {
    NoUser(callback, providerId);
}

}  // namespace Quintara::Accounts
