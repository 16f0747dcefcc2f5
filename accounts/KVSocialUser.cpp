/*
 * Downloads a user's picture, decodes the PNG body and hands the callback a sprite, or null where
 * a step fails.
 */
#include "accounts/KVSocialUser.h"

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "framework/net/WebRequests.h"

namespace Quintara::Accounts {

void KVSocialUser::FetchPictureTexture(PictureCallback callback) const {
    // The lambda copies the address, so it does not depend on this user outliving the download.
    KVKit::WebRequests::GetRequest(
        PictureUrl, {},
        [callback = std::move(callback), url = PictureUrl](Engine::HttpRequest& request) {
            std::shared_ptr<Engine::Sprite> sprite;
            if (!KVKit::WebRequests::HasError(request)) {
                if (auto texture = Engine::Texture::DecodePng(request.Result().body, url)) {
                    // The size must be read before the texture is moved into the sprite.
                    const Engine::Rect whole(0, 0, static_cast<float>(texture->Width()),
                                             static_cast<float>(texture->Height()));
                    sprite = Engine::Sprite::Create(std::move(texture), whole, {}, 1.0f);
                }
            }
            if (callback) callback(std::move(sprite));
        },
        0);
}

}  // namespace Quintara::Accounts
