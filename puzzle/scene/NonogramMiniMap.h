#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "nonogram/board/NonogramCellChange.h"

namespace Engine {
class RawImage;
class Texture;
}  // namespace Engine

namespace Quintara::Nonogram {

class NonogramBoard;

// A one-pixel-per-cell picture of the painted cells, fitted into its parent with the board's
// proportions and drawn inside an outline; it sits in the corner between the clue panels.
class NonogramMiniMap : public Engine::Behaviour {
public:
    float outlineThickness = 8.0f;

    void Initialize(const NonogramBoard& board);
    void UpdateCellChange(const NonogramCellChange& cellChange);
    // Sizes the picture to the largest rectangle of the board's proportions inside `available`.
    void FitToParent(float availableWidth, float availableHeight);
    void Show();
    void Hide();

    const std::shared_ptr<Engine::Texture>& texture() const { return texture_; }

private:
    void SetPixel(int x, int y, NonogramCellState state);

    Engine::RawImage* image_ = nullptr;
    Engine::GameObject* outline_ = nullptr;
    std::shared_ptr<Engine::Texture> texture_;
    int height_ = 0;
};

}  // namespace Quintara::Nonogram
