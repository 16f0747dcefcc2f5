#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
}

namespace Quintara::Accounts {

// A player of the social network.
class KVSocialUser {
public:
    // Receives the downloaded picture, or null.
    using PictureCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;

    KVSocialUser() = default;
    KVSocialUser(std::string id, std::string pictureUrl, std::string name)
        : Id(std::move(id)), PictureUrl(std::move(pictureUrl)), Name(std::move(name)) {}
    virtual ~KVSocialUser() = default;

    // Downloads PictureUrl (http or https) and gives the whole picture as a sprite of one pixel per
    // unit; null when the download fails, answers an error status or is not a PNG picture. The
    // callback runs on the frame loop's thread.
    void FetchPictureTexture(PictureCallback callback) const;

    std::string Id;  // the social network's user id
    std::string PictureUrl;
    std::string Name;
};

}  // namespace Quintara::Accounts
