#pragma once
#include <string>

#include "accounts/KVSocialUser.h"
#include "framework/time/DateTime.h"

namespace Quintara::Accounts {

// One app request of the social network (a gift sent or asked for, an invitation).
class KVSocialRequest {
public:
    enum class RequestType { ASKFOR = 0, SEND = 1, INVITE = 2, OTHER = 3 };

    // ASKFOR "askfor", SEND "send", INVITE "invite", anything else the empty text.
    static std::string GetFacebookRequestType(RequestType type) {
        switch (type) {
            case RequestType::ASKFOR:
                return "askfor";
            case RequestType::SEND:
                return "send";
            case RequestType::INVITE:
                return "invite";
            case RequestType::OTHER:
                break;
        }
        return {};
    }
    static RequestType GetRequestTypeByFacebook(const std::string& text) {
        if (text == "askfor") return RequestType::ASKFOR;
        if (text == "send") return RequestType::SEND;
        if (text == "invite") return RequestType::INVITE;
        return RequestType::OTHER;
    }

    std::string objectId;
    std::string requestTitle;
    std::string requestMessage;
    std::string requestData;
    std::string requestId;
    KVSocialUser from;
    KVSocialUser to;
    KVKit::DateTime createdTime;
    RequestType requestType = RequestType::OTHER;
};

}  // namespace Quintara::Accounts
