/*
 * Carries out the game's social network operations through the SDK: login and logout, friends, app
 * requests, and the gifts built on those requests. Answers arrive in callbacks that hold KVSocial
 * only weakly, so an operation under way does not keep it alive. Gift operations first pass
 * through WhenAvailable, then send a request, delete requests, or for an accepted solicitation
 * delete and then send, and their analytics are logged only after the network reported success.
 * Friends and requests of the last fetch are cached; a new fetch empties its cache before asking,
 * and a logout empties both.
 */
#include "accounts/social/KVSocial.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "accounts/IKVLogin.h"
#include "accounts/auth/MainThreadHop.h"
#include "accounts/kvlogin/KVLoginUser.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVApp.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"
#include "framework/net/WebRequests.h"
#include "framework/time/KVTimer.h"
#include "framework/util/TextFormat.h"

namespace Quintara::Accounts {
namespace {

using KVKit::LogManagement;
using KVKit::TextFormat;
using Platform::Social::AppRequestActionType;
using Platform::Social::GraphMethod;
using Platform::Social::SocialGraphResult;
using RequestType = KVSocialRequest::RequestType;

constexpr const char* SOURCE = "KVSocial";

// Gives an empty string when the value is not an object, the member is missing or it is not a
// string, so {"id": 42} yields "". Callers can therefore pass any piece of an answer without
// checking it first.
std::string Text(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return {};
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The picture address sits two levels down, as in {"picture": {"data": {"url": "..."}}}. A missing
// level leaves PictureUrl empty and keeps the rest of the user.
KVSocialUser UserFrom(const nlohmann::json& json) {
    KVSocialUser user;
    if (!json.is_object()) return user;
    user.Id = Text(json, "id");
    user.Name = Text(json, "name");
    auto picture = json.find("picture");
    if (picture != json.end() && picture->is_object()) {
        auto data = picture->find("data");
        if (data != picture->end()) user.PictureUrl = Text(*data, "url");
    }
    return user;
}

// The "data" array under member, or an empty array.
nlohmann::json DataOf(const std::string& raw, const char* member) {
    // Parsing with exceptions turned off gives a discarded value for malformed text, which ends up
    // as an empty array like an answer without the member. Callers cannot tell the two apart.
    auto json = nlohmann::json::parse(raw, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return nlohmann::json::array();
    auto it = json.find(member);
    if (it == json.end() || !it->is_object()) return nlohmann::json::array();
    auto data = it->find("data");
    return data != it->end() && data->is_array() ? *data : nlohmann::json::array();
}

// Null when there is no login module or nobody is logged in there.
std::shared_ptr<KVLoginUser> LoginModuleUser() {
    auto login = KVKit::KVApp::ModuleAs<IKVLogin>(KVKit::KVApp::Login);
    return login ? login->LoggedUser() : nullptr;
}

}  // namespace

KVSocial::KVSocial(std::shared_ptr<ISocialAnalytics> analytics, std::shared_ptr<Platform::Social::ISocialSdk> sdk,
                   std::shared_ptr<KVKit::IUserPropertyManager> userProperties)
    : socialAnalytics(std::move(analytics)), sdk_(std::move(sdk)), userProperties_(std::move(userProperties)) {
    // The checks read the members because the parameters have already been moved from.
    // userProperties may be null, and FetchFriends tests it before use.
    if (!socialAnalytics) throw KVKit::ArgumentNullException("socialAnalytics");
    if (!sdk_) throw KVKit::ArgumentNullException("sdk");
}

void KVSocial::ClearCache() {
    CachedRequests_.reset();
    CachedFriends_.reset();
}

// Malformed text gives a user with empty fields, not an error.
KVSocialUser KVSocial::ParseUser(const std::string& json) {
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    return parsed.is_discarded() ? KVSocialUser{} : UserFrom(parsed);
}

bool KVSocial::ParseGraphTime(const std::string& text, KVKit::DateTime& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char sign = 0;
    int offset = 0;
    int used = 0;
    // The %n is not counted by sscanf, so a full match is 8 values. Comparing used with the text's
    // length turns away trailing characters, and a failed match leaves time untouched.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%4d%n", &year, &month, &day, &hour, &minute, &second, &sign,
                    &offset, &used) != 8 ||
        used != static_cast<int>(text.size()) || (sign != '+' && sign != '-'))
        return false;
    // Second 60 is let through for a leap second.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
    time = KVKit::DateTime{year, month, day, hour, minute, second, 0, KVKit::DateTimeKind::Utc, 0};
    if (offset != 0) {
        // Shift to UTC through the system clock's calendar.
        using namespace std::chrono;
        const sys_days days = year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
        // The offset is read as one number, hours times 100 plus minutes: +0230 gives 230, so 2 *
        // 60 + 30 = 150 minutes.
        const int minutes = (offset / 100) * 60 + offset % 100;
        // A zone ahead of UTC is subtracted and one behind is added: 10:00 at +0230 becomes 07:30
        // UTC, and 10:00 at -0230 becomes 12:30.
        auto point = days + hours(hour) + std::chrono::minutes(minute) + seconds(second) -
                     std::chrono::minutes(sign == '+' ? minutes : -minutes);
        time = KVKit::DateTime::FromTimePoint(time_point_cast<system_clock::duration>(point));
    }
    return true;
}

// Answers at once from the last known connectivity, which is consulted only when logged in.
// WhenAvailable runs a check instead and answers through its callback.
bool KVSocial::IsAvailable() { return IsLoggedIn() && connectivity_.LastResultRefreshing(); }

void KVSocial::WhenAvailable(std::function<void(bool)> callback) {
    // Without a login the callback runs inside this call. Callers must be ready for an answer
    // before WhenAvailable returns as well as for a later one.
    if (!IsLoggedIn()) {
        callback(false);
        return;
    }
    connectivity_.Check(std::move(callback));
}

// ---- login and user data ----------------------------------------------------------------------

void KVSocial::Login(SocialLoginCallback callback) {
    if (!sdk_->IsInitialized()) {
        if (callback) callback(sdk_->IsLoggedIn(), nullptr, "Facebook not Initialized");
        return;
    }
    std::vector<std::string> permissions = {"public_profile", "email"};
    // Configured permissions replace the two defaults altogether; they are not added to them.
    if (!KVKit::BuildConfig::Get().FacebookPermissions().empty())
        permissions = KVKit::BuildConfig::Get().FacebookPermissions();
    Self self = weak_from_this();
    sdk_->LogInWithReadPermissions(permissions, [self, callback](Platform::Social::SocialLoginResult result) {
        auto me = self.lock();
        if (!me) return;
        if (!result.Error.empty()) {
            LogManagement::LogError(SOURCE, TextFormat::Format("Failed to login with Facebook: {0}", result.Error));
            if (callback) callback(false, nullptr, result.Error);
            return;
        }
        // The SDK login alone is not enough: the callback reports success only once the user's own
        // data has been fetched as well.
        me->FetchUserData("me", [self, callback, result](const std::optional<KVSocialUser>& user) {
            auto again = self.lock();
            if (!again) return;
            std::shared_ptr<KVLoginUser> loginUser;
            if (user) {
                // The token of this login comes first, then the SDK's current one, and an empty
                // token when neither exists.
                auto token = result.AccessToken ? result.AccessToken : again->sdk_->CurrentAccessToken();
                loginUser = std::make_shared<KVLoginUser>(*user, token.value_or(Platform::Social::SocialAccessToken{}));
                LogManagement::Log(SOURCE, std::string("Facebook user Id: ") + KVLoginUser::MASK);
            } else {
                LogManagement::LogError(SOURCE, "Failed to fetch user data from Facebook.");
            }
            // result.Error is empty on this path, so a failed fetch of the user data reaches the
            // caller as false with a null user and no error text.
            if (callback) callback(loginUser != nullptr, loginUser, result.Error);
        });
    });
}

void KVSocial::FetchUserData(const std::string& userId, UserCallback callback) {
    // Only a warning: the request is still made, and its answer decides the outcome.
    if (!IsLoggedIn()) LogManagement::LogWarning(SOURCE, "Not logged in Facebook to fetch user data");
    const std::string path =
        TextFormat::Format("/{0}?fields=id,name,picture.fields(url)", KVKit::WebRequests::EscapePathSegment(userId));
    // The callback gets no value only for an error or a cancelled request. An answer that cannot
    // be parsed arrives as a user with empty fields.
    Self self = weak_from_this();
    sdk_->Api(path, GraphMethod::Get, {}, [self, callback, userId](SocialGraphResult result) {
        if (self.expired()) return;
        if (!result.Error.empty() || result.Cancelled) {
            // The error and the raw answer can repeat the user's id, so the whole text goes
            // through Redact before it is logged.
            LogManagement::LogError(
                SOURCE, Redact(TextFormat::Format("Error fetching user data: {0}. {1}", result.Error, result.RawResult),
                               userId));
            if (callback) callback(std::nullopt);
            return;
        }
        if (callback) callback(ParseUser(result.RawResult));
    });
}

void KVSocial::Logout(SocialLogoutCallback callback) {
    sdk_->LogOut();
    Self self = weak_from_this();
    // Runs once the SDK reports the logout or the wait for it is over. With KVSocial gone there is
    // nothing to log or clear, and the caller is still told.
    auto afterLogout = [self, callback] {
        auto me = self.lock();
        if (!me) {
            if (callback) callback(true, "Logged out successfully");
            return;
        }
        // The friend list only feeds the logout event: a fetch that never answers does not hold
        // the logout up.
        OnceGate gate;
        // Two copies of finish are handed out, one to the time limit and one to GetFriends. The
        // gate has to let only the first through, or the logout would be logged and reported
        // twice.
        auto finish = [self, callback, gate](const std::optional<std::vector<KVSocialUser>>& friends) mutable {
            if (!gate.Deliver()) return;
            if (auto again = self.lock()) {
                again->socialAnalytics->LogFacebookLogin(FacebookLoginAction::LogOut, LoginModuleUser(),
                                                         friends ? &*friends : nullptr);
                if (callback) callback(true, "Logged out successfully");
                // The caches are cleared last, because friends may be the cached list that the
                // logout event has just used.
                again->ClearCache();
            } else if (callback) {
                callback(true, "Logged out successfully");
            }
        };
        // Started before GetFriends, which can answer at once from the cache or not at all. The
        // friends get a limit of their own after the wait for the SDK, so the caller may wait up
        // to twice LOGOUT_TIME_LIMIT.
        StartTimeLimit(LOGOUT_TIME_LIMIT, [finish]() mutable { finish(std::nullopt); });
        me->GetFriends(finish);
    };
    try {
        KVKit::KVTimer::RunWhenConditionOrTimeout(
            [self] {
                auto me = self.lock();
                // A KVSocial that is gone also ends the wait, so the caller is not left until the
                // timeout.
                return !me || !me->IsLoggedIn();
            },
            afterLogout, static_cast<float>(LOGOUT_TIME_LIMIT));
    } catch (const std::exception&) {
        // When the timer cannot be set up, the logout is finished straight away without waiting
        // for the SDK.
        afterLogout();
    }
}

void KVSocial::FetchAppConnectionStatus(FetchAppConnectionStatusCallback callback) {
    if (!IsLoggedIn()) {
        auto answer = [callback] {
            if (callback) callback(false, std::string());
        };
        try {
            // Answers through a timer of zero delay instead of inside the call. If the timer
            // throws, the answer is given directly, so the caller gets one either way.
            KVKit::KVTimer::RunWithDelay(0.0f, answer, 1);
        } catch (const std::exception&) {
            answer();
        }
        return;
    }
    sdk_->Api("/me?fields=id", GraphMethod::Get, {}, [callback](SocialGraphResult result) {
        // A transport failure (an error without an answer) does not count as a lost login.
        const bool connected = result.Error.empty() || result.RawResult.empty();
        if (callback) callback(connected, result.Error);
    });
}

// ---- friends and requests ---------------------------------------------------------------------

void KVSocial::GetFriends(UsersCallback onFriendGetAction) {
    if (!onFriendGetAction) return;
    // An empty list that was fetched is a cached value too and is returned without asking again.
    // After a failed fetch there is no value, so the next call fetches anew.
    if (CachedFriends_) {
        onFriendGetAction(CachedFriends_);
        return;
    }
    FetchFriends(std::move(onFriendGetAction));
}

void KVSocial::FetchFriends(UsersCallback callback) {
    // Emptied before asking, so a failed or cancelled fetch hands the callback no value, meaning
    // unknown, rather than an old list.
    CachedFriends_.reset();
    Self self = weak_from_this();
    sdk_->Api(
        "/me?fields=friends.fields(id,name,picture)", GraphMethod::Get, {}, [self, callback](SocialGraphResult result) {
            auto me = self.lock();
            if (!me) return;
            if (!result.Error.empty() || result.Cancelled) {
                // A cancelled fetch without an error is not logged, but it gives the caller the
                // same missing value.
                if (!result.Error.empty())
                    LogManagement::LogError(SOURCE, TextFormat::Format("Error fetching friends: {0}", result.Error));
            } else {
                std::vector<KVSocialUser> friends;
                for (const auto& child : DataOf(result.RawResult, "friends")) friends.push_back(UserFrom(child));
                me->CachedFriends_ = std::move(friends);
                if (me->userProperties_)
                    me->userProperties_->SetUserProperty("fb_friends_in_app",
                                                         std::to_string(me->CachedFriends_->size()));
            }
            if (callback) callback(me->CachedFriends_);
        });
}

void KVSocial::FetchSocialRequests(RequestsCallback callback) {
    CachedRequests_.reset();
    Self self = weak_from_this();
    sdk_->Api(
        "me?fields=apprequests.fields(action_type,object,message,data,id,from.fields(id,name,picture),to.fields(id,"
        "name,picture.fields(url)),created_time)",
        GraphMethod::Get, {}, [self, callback](SocialGraphResult result) {
            auto me = self.lock();
            if (!me) return;
            if (!result.Error.empty()) {
                LogManagement::LogError(SOURCE,
                                        TextFormat::Format("error fetching social requests: {0}", result.Error));
            } else if (!result.Cancelled) {
                // Built in a local map and moved into the cache only when complete, so the cache
                // never holds half an answer.
                RequestMap map;
                // Naming each type once creates its list, so a reader of the result finds an entry
                // even for a type without requests.
                for (RequestType type :
                     {RequestType::ASKFOR, RequestType::SEND, RequestType::INVITE, RequestType::OTHER})
                    map[type];
                for (const auto& child : DataOf(result.RawResult, "apprequests")) {
                    KVSocialRequest request;
                    // An entry that is not an object leaves the request blank. It then fails the
                    // test below and, having no id, is only logged by DeleteRequest.
                    if (child.is_object()) {
                        auto object = child.find("object");
                        if (object != child.end()) {
                            request.objectId = Text(*object, "id");
                            request.requestTitle = Text(*object, "title");
                        }
                        request.requestMessage = Text(child, "message");
                        request.requestData = Text(child, "data");
                        request.requestId = Text(child, "id");
                        if (auto from = child.find("from"); from != child.end()) request.from = UserFrom(*from);
                        if (auto to = child.find("to"); to != child.end()) request.to = UserFrom(*to);
                        request.requestType = KVSocialRequest::GetRequestTypeByFacebook(Text(child, "action_type"));
                    }
                    // A request without its time is as unusable as one without a sender or a known type.
                    const bool dated = ParseGraphTime(Text(child, "created_time"), request.createdTime);
                    // A request that fails this test is deleted at the network, not just left out.
                    // The times ParseGraphTime accepts therefore also decide which requests
                    // survive a fetch. Since OTHER never passes, its list stays empty.
                    if (!request.from.Id.empty() && request.requestType != RequestType::OTHER && dated)
                        map[request.requestType].push_back(request);
                    else
                        me->DeleteRequest(request, nullptr);
                }
                me->CachedRequests_ = std::move(map);
            }
            if (callback) callback(me->CachedRequests_);
        });
}

// ---- gifts ------------------------------------------------------------------------------------

void KVSocial::SendAppRequest(AppRequestActionType type, const std::string& requestMessage, const std::string& objectId,
                              const std::string& requestData, const std::string& requestTitle,
                              const std::vector<std::string>* toUsers, BoolCallback callback) {
    // Picks the log texts and the analytics type for both kinds of request; anything but Send is
    // treated as asking.
    const bool send = type == AppRequestActionType::Send;
    // The recipients are copied now, because the availability answer may come after the caller's
    // list is gone. A null toUsers names no one and sets the "app_users" filter instead, leaving
    // the choice to the player.
    Platform::Social::SocialAppRequest request{requestMessage,
                                               type,
                                               objectId,
                                               toUsers ? "" : "app_users",
                                               toUsers ? *toUsers : std::vector<std::string>{},
                                               requestData,
                                               requestTitle};
    Self self = weak_from_this();
    WhenAvailable([self, request, send, callback](bool available) {
        auto me = self.lock();
        if (!me) return;
        if (!available) {
            LogManagement::LogError(SOURCE, send ? "Error sending gift: facebook not available."
                                                 : "Error asking for gift: facebook not available.");
            if (callback) callback(false);
            return;
        }
        me->sdk_->AppRequest(request, [self, request, send, callback](Platform::Social::SocialAppRequestResult result) {
            auto again = self.lock();
            if (!again) return;
            if (result.Error.empty() && !result.Cancelled) {
                // The sender is the owner of the current token, or an empty id without one. Each
                // recipient gets an event of its own, so a gift sent to three friends logs three.
                const auto own = again->sdk_->CurrentAccessToken();
                for (const auto& to : result.To)
                    again->socialAnalytics->LogFacebookTransaction(
                        send ? FacebookTransaction::Send : FacebookTransaction::Ask, own ? own->UserId : std::string(),
                        to, request.ObjectId);
                if (callback) callback(true);
                return;
            }
            if (!result.Error.empty())
                LogManagement::LogError(
                    SOURCE,
                    TextFormat::Format(send ? "Error sending gift: {0}" : "Error asking for gift: {0}", result.Error));
            // Reached for an error and for a cancelled dialog. Only the error is logged, and the
            // caller gets false for both.
            if (callback) callback(false);
        });
    });
}

void KVSocial::SendGift(const std::string& requestMessage, const std::string& objectId, const std::string& requestData,
                        const std::string& requestTitle, BoolCallback callback) {
    // The null recipient list is what opens the request to a choice among the app's users.
    SendAppRequest(AppRequestActionType::Send, requestMessage, objectId, requestData, requestTitle, nullptr,
                   std::move(callback));
}

void KVSocial::SendGiftToUser(const std::string& requestMessage, const std::string& objectId,
                              const std::string& requestData, const std::string& requestTitle,
                              const std::vector<std::string>& toUsers, BoolCallback callback) {
    SendAppRequest(AppRequestActionType::Send, requestMessage, objectId, requestData, requestTitle, &toUsers,
                   std::move(callback));
}

void KVSocial::AskForGift(const std::string& requestMessage, const std::string& objectId,
                          const std::string& requestData, const std::string& requestTitle, BoolCallback callback) {
    SendAppRequest(AppRequestActionType::AskFor, requestMessage, objectId, requestData, requestTitle, nullptr,
                   std::move(callback));
}

void KVSocial::AskForGiftToUser(const std::string& requestMessage, const std::string& objectId,
                                const std::string& requestData, const std::string& requestTitle,
                                const std::vector<std::string>& toUsers, BoolCallback callback) {
    SendAppRequest(AppRequestActionType::AskFor, requestMessage, objectId, requestData, requestTitle, &toUsers,
                   std::move(callback));
}

void KVSocial::DeleteByPath(const std::string& path, BoolCallback callback) {
    // Uses nothing of this object, so the callback runs even when KVSocial is gone. A cancelled
    // delete reports false without a log entry.
    sdk_->Api(path, GraphMethod::Delete, {}, [callback](SocialGraphResult result) {
        if (!result.Error.empty()) {
            LogManagement::LogError(SOURCE, TextFormat::Format("Error deleting request: {0}", result.Error));
            if (callback) callback(false);
            return;
        }
        if (callback) callback(!result.Cancelled);
    });
}

void KVSocial::DeleteRequest(const KVSocialRequest& request, BoolCallback callback) {
    // An empty id would name the graph root, not a request.
    if (request.requestId.empty()) {
        LogManagement::LogError(SOURCE, "Error deleting request: the request has no id");
        if (callback) callback(false);
        return;
    }
    DeleteByPath(request.requestId, std::move(callback));
}

void KVSocial::DeleteRequest(const std::vector<KVSocialRequest>& requests, BoolCallback callback) {
    // All ids go into one call: requests 11 and 12 give ?ids=["11","12"]. The caller gets a single
    // result for the whole batch.
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& request : requests) ids.push_back(request.requestId);
    DeleteByPath(TextFormat::Format("?ids={0}", ids.dump()), std::move(callback));
}

void KVSocial::ClaimGift(const KVSocialRequest& gift, BoolCallback callback) {
    // A single gift goes through the batch version as a list of one, so the checks and the
    // analytics are the same for both.
    ClaimGift(std::vector<KVSocialRequest>{gift}, std::move(callback));
}

void KVSocial::ClaimGift(const std::vector<KVSocialRequest>& gifts, BoolCallback callback) {
    Self self = weak_from_this();
    WhenAvailable([self, gifts, callback](bool available) {
        auto me = self.lock();
        if (!me) return;
        if (!available) {
            LogManagement::LogError(SOURCE, "Error claiming gift: facebook not available.");
            if (callback) callback(false);
            return;
        }
        // Every type is checked before anything is deleted, so one request that is not a gift
        // refuses the whole batch and leaves it untouched at the network.
        for (const auto& gift : gifts)
            if (gift.requestType != RequestType::SEND) {
                LogManagement::LogError(SOURCE, "Not all requests are gifts");
                if (callback) callback(false);
                return;
            }
        // Deleting the requests is the claim itself. The Claim events, one for each gift, wait for
        // its success, and the caller is answered even if KVSocial has gone by then.
        me->DeleteRequest(gifts, [self, gifts, callback](bool deleted) {
            auto again = self.lock();
            if (deleted && again)
                for (const auto& gift : gifts)
                    again->socialAnalytics->LogFacebookTransaction(FacebookTransaction::Claim, gift.from.Id, gift.to.Id,
                                                                   gift.objectId);
            if (callback) callback(deleted);
        });
    });
}

void KVSocial::AcceptSolicitation(const KVSocialRequest& solicitation, const std::string& message,
                                  const std::string& objectId, const std::string& data, const std::string& title,
                                  BoolCallback callback) {
    AcceptSolicitation(std::vector<KVSocialRequest>{solicitation}, message, objectId, data, title, std::move(callback));
}

void KVSocial::AcceptSolicitation(const std::vector<KVSocialRequest>& solicitations, const std::string& message,
                                  const std::string& objectId, const std::string& data, const std::string& title,
                                  BoolCallback callback) {
    Self self = weak_from_this();
    WhenAvailable([self, solicitations, message, objectId, data, title, callback](bool available) {
        auto me = self.lock();
        if (!me) return;
        if (!available) {
            LogManagement::LogError(SOURCE, "Error accepting solicitation: facebook not available.");
            if (callback) callback(false);
            return;
        }
        // The senders of the solicitations become the recipients of the gifts, in the same order.
        // A friend who asked twice is listed twice.
        std::vector<std::string> senders;
        for (const auto& solicitation : solicitations) {
            // As with claims, one request of another type stops the whole batch before the
            // deletion below.
            if (solicitation.requestType != RequestType::ASKFOR) {
                LogManagement::LogError(SOURCE, "Not all requests are solicitations");
                if (callback) callback(false);
                return;
            }
            senders.push_back(solicitation.from.Id);
        }
        // The solicitations are deleted before the gifts go out, so a failed deletion sends
        // nothing and the same solicitation is not answered twice.
        me->DeleteRequest(
            solicitations, [self, solicitations, senders, message, objectId, data, title, callback](bool deleted) {
                auto again = self.lock();
                if (!again) return;
                if (!deleted) {
                    LogManagement::LogError(SOURCE, "Error deleting solicitations before send gifts");
                    if (callback) callback(false);
                    return;
                }
                // The send checks availability again and logs its own Send event for each
                // recipient. The Accept events below come on top: two solicitations add two of
                // them.
                again->SendGiftToUser(
                    message, objectId, data, title, senders, [self, solicitations, objectId, callback](bool sent) {
                        auto last = self.lock();
                        if (sent && last) {
                            for (const auto& solicitation : solicitations)
                                last->socialAnalytics->LogFacebookTransaction(
                                    FacebookTransaction::Accept, solicitation.from.Id, solicitation.to.Id, objectId);
                        } else if (!sent) {
                            LogManagement::LogError(SOURCE, "Error sending gifts...");
                        }
                        // False here can also mean that the solicitations were deleted and the
                        // player then cancelled the gift dialog.
                        if (callback) callback(sent);
                    });
            });
    });
}

}  // namespace Quintara::Accounts
