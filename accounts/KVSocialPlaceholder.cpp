/*
 * Completes each social request on the spot with its failure value, ignoring the arguments apart
 * from the callback. Nothing is stored or queued, so calls are independent and may come in any
 * order. The callback runs inside the call, so whatever it relies on must be set up beforehand.
 * Empty callbacks are skipped, since invoking an empty std::function would throw.
 */
#include "accounts/KVSocialPlaceholder.h"

namespace Quintara::Accounts {
namespace {

// Shared by the methods that report a bare success flag, so gifts, deletions and solicitations
// fail alike.
void Fail(const ISocialNetwork::BoolCallback& callback) {
    if (callback) callback(false);
}

}  // namespace

void KVSocialPlaceholder::Login(SocialLoginCallback callback) {
    if (callback) callback(false, nullptr, NOT_AVAILABLE);
}

// Logging out fails as well, even though no one is logged in; callers must not read false as a
// user still being there.
void KVSocialPlaceholder::Logout(SocialLogoutCallback callback) {
    if (callback) callback(false, NOT_AVAILABLE);
}

void KVSocialPlaceholder::FetchAppConnectionStatus(FetchAppConnectionStatusCallback callback) {
    if (callback) callback(false, NOT_AVAILABLE);
}

void KVSocialPlaceholder::FetchUserData(const std::string&, UserCallback callback) {
    if (callback) callback(std::nullopt);
}

void KVSocialPlaceholder::SendGift(const std::string&, const std::string&, const std::string&, const std::string&,
                                   BoolCallback callback) {
    Fail(callback);
}

void KVSocialPlaceholder::SendGiftToUser(const std::string&, const std::string&, const std::string&, const std::string&,
                                         const std::vector<std::string>&, BoolCallback callback) {
    Fail(callback);
}

void KVSocialPlaceholder::AskForGift(const std::string&, const std::string&, const std::string&, const std::string&,
                                     BoolCallback callback) {
    Fail(callback);
}

void KVSocialPlaceholder::AskForGiftToUser(const std::string&, const std::string&, const std::string&,
                                           const std::string&, const std::vector<std::string>&, BoolCallback callback) {
    Fail(callback);
}

void KVSocialPlaceholder::DeleteRequest(const KVSocialRequest&, BoolCallback callback) { Fail(callback); }
// One answer for the whole list, not one per request; an empty list fails too.
void KVSocialPlaceholder::DeleteRequest(const std::vector<KVSocialRequest>&, BoolCallback callback) { Fail(callback); }
void KVSocialPlaceholder::ClaimGift(const KVSocialRequest&, BoolCallback callback) { Fail(callback); }
void KVSocialPlaceholder::ClaimGift(const std::vector<KVSocialRequest>&, BoolCallback callback) { Fail(callback); }

void KVSocialPlaceholder::AcceptSolicitation(const std::vector<KVSocialRequest>&, const std::string&,
                                             const std::string&, const std::string&, const std::string&,
                                             BoolCallback callback) {
    Fail(callback);
}

void KVSocialPlaceholder::AcceptSolicitation(const KVSocialRequest&, const std::string&, const std::string&,
                                             const std::string&, const std::string&, BoolCallback callback) {
    Fail(callback);
}

void KVSocialPlaceholder::FetchFriends(UsersCallback callback) {
    // The braces make an empty optional, not an optional holding an empty list, so the caller sees
    // a failed fetch and not a user with zero friends.
    if (callback) callback({});
}

void KVSocialPlaceholder::GetFriends(UsersCallback onFriendGetAction) {
    if (onFriendGetAction) onFriendGetAction({});
}

void KVSocialPlaceholder::FetchSocialRequests(RequestsCallback callback) {
    // Again an empty optional, and CachedRequests stays empty as well, so both ways of reading
    // requests agree.
    if (callback) callback({});
}

}  // namespace Quintara::Accounts
