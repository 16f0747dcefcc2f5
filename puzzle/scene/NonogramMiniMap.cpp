/*
 * Keeps a small texture in step with the board, one pixel per cell, and shows it through a child
 * image in front of a slightly larger outline. Initialize has to come first: it makes the
 * children, the canvas group and the texture that the other methods work on. After that each cell
 * change rewrites its one pixel, while FitToParent changes only the sizes of the two children and
 * never the texture.
 */
#include "puzzle/scene/NonogramMiniMap.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "presentation/art/UiStyle.h"

namespace Quintara::Nonogram {

using Art::UiStyle;

namespace {
Engine::GameObject* Centered(const char* name, Engine::GameObject* parent) {
    auto* o = Engine::GameObject::Create(name, parent);
    o->rectTransform.anchorMin = o->rectTransform.anchorMax = {0.5f, 0.5f};
    return o;
}
}  // namespace

void NonogramMiniMap::Initialize(const NonogramBoard& board) {
    // Makes the children once; a later call keeps them and replaces only the texture, so it can
    // take a board of another size.
    if (!image_) {
        outline_ = Centered("Outline", gameObject());
        auto* frame = outline_->AddComponent<Engine::Image>();
        frame->color = UiStyle::GridDivider;
        frame->raycastTarget = false;
        auto* picture = Centered("Image", gameObject());
        image_ = picture->AddComponent<Engine::RawImage>();
        image_->raycastTarget = false;
        // Show and Hide work through this group's alpha and do nothing without it.
        if (!GetComponent<Engine::CanvasGroup>()) gameObject()->AddComponent<Engine::CanvasGroup>();
    }
    // Set before the loop, since SetPixel flips the rows with it: at height 10, board row 0 lands
    // in texture row 9.
    height_ = board.Height();
    texture_ = std::make_shared<Engine::Texture>(board.Width(), board.Height(), UiStyle::Board);
    texture_->filterMode = Engine::FilterMode::Point;
    for (int x = 0; x < board.Width(); ++x)
        for (int y = 0; y < board.Height(); ++y) SetPixel(x, y, board.Cell(x, y).State());
    texture_->Apply();
    image_->texture = texture_;
}

void NonogramMiniMap::SetPixel(int x, int y, NonogramCellState state) {
    const bool painted = state == NonogramCellState::Painted || state == NonogramCellState::PaintedByPowerup;
    // The texture's rows go up; the board's row 0 is its top row.
    texture_->SetPixel(x, height_ - 1 - y, painted ? UiStyle::PaintedCell : UiStyle::Board);
}

void NonogramMiniMap::UpdateCellChange(const NonogramCellChange& cellChange) {
    if (!texture_) return;
    SetPixel(cellChange.X, cellChange.Y, cellChange.State);
    texture_->Apply();
}

void NonogramMiniMap::FitToParent(float availableWidth, float availableHeight) {
    if (!texture_ || !image_) return;
    const float inner = 2.0f * outlineThickness;
    const float w0 = availableWidth - 2.0f * inner;
    const float h0 = availableHeight - 2.0f * inner;
    const float aspect = static_cast<float>(texture_->Width()) / static_cast<float>(texture_->Height());
    float width = w0;
    float height = width / aspect;
    // Width is tried first, and height takes over when the result is too tall. With 232 x 232
    // available and a thickness of 8, 200 x 200 remains: a 20 x 10 board gets 200 x 100, while a
    // 10 x 20 board would need a height of 400 and so gets 100 x 200.
    if (height > h0) {
        height = h0;
        width = aspect * height;
    }
    image_->gameObject()->rectTransform.sizeDelta = {width, height};
    outline_->rectTransform.sizeDelta = {width + 2.0f * outlineThickness, height + 2.0f * outlineThickness};
}

void NonogramMiniMap::Show() {
    if (auto* g = GetComponent<Engine::CanvasGroup>()) g->alpha = 1.0f;
}

void NonogramMiniMap::Hide() {
    if (auto* g = GetComponent<Engine::CanvasGroup>()) g->alpha = 0.0f;
}

}  // namespace Quintara::Nonogram
