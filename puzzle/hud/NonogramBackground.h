#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "nonogram/board/NonogramToolButtons.h"

namespace Quintara::Nonogram {

// The scrolling backdrop behind the board: its picture and scroll direction follow the selected
// tool (the cross scrolls the other way), and it returns to its default picture when the level
// ends. The picture is a tiled texture scrolled by moving the image's uvRect in whole texels;
// between two steps it asks the frame loop for the time of the next one only. While its canvas is
// covered (a full-screen screen over the level) it neither moves nor asks, and drifts on from
// where it was once it shows again.
class NonogramBackground : public Engine::Behaviour {
public:
    // Scene-supplied: the image it scrolls and its three pictures.
    Engine::Ref<Engine::RawImage> image;
    std::shared_ptr<Engine::Texture> defaultImage;
    std::shared_ptr<Engine::Texture> pencilToolImage;
    std::shared_ptr<Engine::Texture> crossToolImage;
    // Texture sizes per second.
    Engine::Vector2 uvAnimationRate{-0.1f, -0.1f};
    bool InvertedScrolling = false;

    void SetToolSprite(NonogramToolButtons tool);
    void UnsetToolSprite();
    void SetBackgroundSprite(std::shared_ptr<Engine::Texture> texture);

    // The shown picture.
    const std::shared_ptr<Engine::Texture>& Picture() const { return picture_; }
    // A tiled pattern of soft dots in `tint` on `base`, the backdrop's picture until art replaces it.
    static std::shared_ptr<Engine::Texture> Pattern(Engine::Color base, Engine::Color tint);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The steps of a drift across one tile: its texels, or its screen pixels when fewer.
    Engine::Vector2 StepsPerTile() const;

    std::shared_ptr<Engine::Texture> picture_;
    Engine::Vector2 offset_{0, 0};
    Engine::Subscription finished_;
    Engine::Subscription toolChanged_;
};

}  // namespace Quintara::Nonogram
