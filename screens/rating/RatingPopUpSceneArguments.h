/*
 * Carries the choice of start page across the scene load, from LoadAndShow, which calls Create, to
 * the popup's OnAwake, which reads Type back through the scene loader.
 */
#pragma once
#include <memory>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Rating {

// Which page the rate-the-app popup opens on.
class RatingPopUpSceneArguments : public SceneManagement::SceneArguments {
public:
    enum class RatingType { LikeMe = 0, ReviewMe = 1 };

    RatingType Type = RatingType::LikeMe;

    static std::shared_ptr<RatingPopUpSceneArguments> Create(RatingType type) {
        auto args = std::make_shared<RatingPopUpSceneArguments>();
        args->Type = type;
        return args;
    }
};

}  // namespace Quintara::Rating
