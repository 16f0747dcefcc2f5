#pragma once
#include <string>

#include "accounts/KVSocialUser.h"
#include "framework/time/DateTime.h"

namespace Quintara::Accounts {

// One app request of the social network (a gift sent or asked for, an invitation).
class KVSocialRequest {
public:
    enum class RequestType { ASKFOR = 0, SEND = 1, INVITE = 2, OTHER = 3 };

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
