/*
 * Runs a sign-in through one static callback slot: Login fills it, and either the system's
 * completion or an exception empties it and answers the caller. The base class has no system
 * sign-in to start, so it answers with an exception inside Login itself. The version parser
 * decides whether a device counts as recent enough.
 */
#include "accounts/kvlogin/AppleSignInBridge.h"

#include <charconv>

#include "framework/errors/InvalidOperationException.h"

namespace Quintara::Accounts {

const char* ToString(UserCredentialState state) {
    switch (state) {
        case UserCredentialState::Revoked:
            return "Revoked";
        case UserCredentialState::Authorized:
            return "Authorized";
        case UserCredentialState::NotFound:
            return "NotFound";
    }
    return "NotFound";
}

void AppleSignInBridge::Login(Callback callback) {
    // Stored before the start, because LoginInternal may answer before it returns, as the one
    // below does.
    s_LoginCompletedCallback = std::move(callback);
    LoginInternal();
}

void AppleSignInBridge::LoginInternal() { ThrowLoginCallbackException(KVKit::InvalidOperationException(NOT_IOS)); }

void AppleSignInBridge::LoginCompletedCallback(int result, const UserInfo& info) {
    // The slot is emptied before the call, so the callback can start another Login without losing
    // it, and a second completion finds nobody to answer.
    auto callback = std::move(s_LoginCompletedCallback);
    s_LoginCompletedCallback = nullptr;
    if (!callback) return;
    if (result != 0)
        callback(CallbackArgs(UserCredentialState::Authorized, UserInfo(info.userId, info.email, info.displayName,
                                                                        info.idToken, {}, info.userDetectionStatus)));
    else
        callback(CallbackArgs(UserCredentialState::NotFound,
                              UserInfo({}, {}, {}, {}, info.error, UserDetectionStatus::Unknown)));
}

void AppleSignInBridge::ThrowLoginCallbackException(const std::exception& exception) {
    auto callback = std::move(s_LoginCompletedCallback);
    s_LoginCompletedCallback = nullptr;
    if (callback) callback(CallbackArgs(exception));
}

int AppleSignInBridge::GetIOSMajorVersion() const { return ParseMajorVersion(IOSVersion()); }

int AppleSignInBridge::ParseMajorVersion(const std::string& version) {
    int parts = 0;
    int major = -1;
    size_t at = 0;
    while (true) {
        const size_t dot = version.find('.', at);
        const std::string part = version.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Rejects an empty part, as in "13.", and a part only partly read, as in "13b".
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return -1;
        if (parts == 0) major = value;
        ++parts;
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    // "13.5.1" has three parts and gives 13. The default "0" has one part and gives -1, which
    // IsValidIOSVersion turns down.
    return parts >= 2 && parts <= 4 ? major : -1;
}

}  // namespace Quintara::Accounts
