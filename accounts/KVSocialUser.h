#pragma once
#include <string>

namespace Quintara::Accounts {

// A player of the social network.
class KVSocialUser {
public:
    KVSocialUser() = default;
    KVSocialUser(std::string id, std::string pictureUrl, std::string name)
        : Id(std::move(id)), PictureUrl(std::move(pictureUrl)), Name(std::move(name)) {}
    virtual ~KVSocialUser() = default;

    std::string Id;  // the social network's user id
    std::string PictureUrl;
    std::string Name;
};

}  // namespace Quintara::Accounts
