#include "engine/render/NullRenderer.h"

namespace Engine {

void NullRenderer::BeginFrame(Color clearColor) {
    clearColor_ = clearColor;
    commands_.clear();
}

void NullRenderer::FillRect(const ScreenRect& rect, Color color) {
    commands_.push_back({Command::Kind::Rect, rect, color, {}, {}});
}

void NullRenderer::DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) {
    commands_.push_back({Command::Kind::Text, box, style.color, std::string(utf8), style});
}

}  // namespace Engine
