#pragma once
#include <functional>
#include <memory>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::News {

// What the news screen is opened with: the action run when it closes.
class NewsArgs : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnClose;

    static std::shared_ptr<NewsArgs> Create(std::function<void()> callback) {
        auto args = std::make_shared<NewsArgs>();
        args->OnClose = std::move(callback);
        return args;
    }
};

}  // namespace Quintara::News
