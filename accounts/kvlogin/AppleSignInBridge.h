#pragma once
#include <exception>
#include <functional>
#include <string>

namespace Quintara::Accounts {

enum class UserDetectionStatus { LikelyReal = 0, Unknown = 1, Unsupported = 2 };
enum class UserCredentialState { Revoked = 0, Authorized = 1, NotFound = 2 };

const char* ToString(UserCredentialState state);

// What Sign in with Apple tells of its user.
struct UserInfo {
    UserInfo() = default;
    UserInfo(std::string user, std::string mail, std::string display, std::string identityToken, std::string errorText,
             UserDetectionStatus status)
        : userId(std::move(user)),
          email(std::move(mail)),
          displayName(std::move(display)),
          idToken(std::move(identityToken)),
          error(std::move(errorText)),
          userDetectionStatus(status) {}
    // The failure an exception stands for: every text empty but the error, status Unsupported.
    explicit UserInfo(const std::exception& exception)
        : error(exception.what()), userDetectionStatus(UserDetectionStatus::Unsupported) {}

    std::string userId;
    std::string email;
    std::string displayName;
    std::string idToken;  // the identity token
    std::string error;    // empty on success
    UserDetectionStatus userDetectionStatus = UserDetectionStatus::Unknown;
};

// The bridge to the system's Sign in with Apple: one sign-in at a time. On every system but iOS
// (this one included) a sign-in fails at once and the version check is false.
class AppleSignInBridge {
public:
    struct CallbackArgs {
        CallbackArgs() = default;
        CallbackArgs(UserCredentialState state, UserInfo info) : credentialState(state), userInfo(std::move(info)) {}
        explicit CallbackArgs(const std::exception& exception)
            : credentialState(UserCredentialState::NotFound), userInfo(exception) {}

        UserCredentialState credentialState = UserCredentialState::NotFound;
        UserInfo userInfo;
    };
    using Callback = std::function<void(const CallbackArgs&)>;
    // The system's completion: a non-zero result with the user's data, or zero with an error.
    using LoginCompleted = std::function<void(int result, const UserInfo& info)>;

    static constexpr int MIN_MAJOR_VERSION = 13;
    static constexpr const char* NOT_IOS = "You need an iOS device to use AppleLogin";

    virtual ~AppleSignInBridge() = default;

    // Replaces a pending caller, who then never hears back.
    void Login(Callback callback);
    bool IsValidIOSVersion() const { return GetIOSMajorVersion() > 12; }
    int GetIOSMajorVersion() const;

    // The system's completion of the pending sign-in.
    static void LoginCompletedCallback(int result, const UserInfo& info);
    static void ThrowLoginCallbackException(const std::exception& exception);
    // The major number of a dotted version of two to four numbers; -1 when it does not parse.
    static int ParseMajorVersion(const std::string& version);
    // Forgets a pending caller (tests).
    static void ResetForTesting() { s_LoginCompletedCallback = nullptr; }

protected:
    // Starts the system's sign-in; on this system it fails at once.
    virtual void LoginInternal();
    // The device's iOS version text; "0" elsewhere.
    virtual std::string IOSVersion() const { return "0"; }

private:
    static inline Callback s_LoginCompletedCallback;
};

}  // namespace Quintara::Accounts
