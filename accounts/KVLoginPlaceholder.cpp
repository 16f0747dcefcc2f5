/*
 * Reports each login or logout as failed, to the caller first and then to the listeners, all
 * before the method returns.
 */
#include "accounts/KVLoginPlaceholder.h"

namespace Quintara::Accounts {

void KVLoginPlaceholder::Login(IKVLoginResult callback, Providers provider) {
    if (callback) callback(false, NOT_AVAILABLE, provider);
    onLogin_.Invoke(false, NOT_AVAILABLE, provider);
}

void KVLoginPlaceholder::Logout(IKVLoginResult callback, Providers provider) {
    if (callback) callback(false, NOT_AVAILABLE, provider);
    onLogout_.Invoke(false, NOT_AVAILABLE, provider);
}

}  // namespace Quintara::Accounts
