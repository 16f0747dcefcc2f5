#pragma once
#include <filesystem>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A label: UTF-8 text in one font and size, placed in its rectangle by its alignment.
class Text : public Graphic {
public:
    Text() { color = Color::black(); }

    std::string text;
    int fontSize = 32;  // in canvas units; scaled with the canvas and the element's scale
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;   // wrap at the rectangle's width
    std::filesystem::path font = Font::DefaultPath();

    void Draw(IRenderer& renderer, const Canvas& canvas, const Rect& rect, Vector2 scale) const override;
};

}  // namespace Engine
