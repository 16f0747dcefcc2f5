/*
 * Appends one Command for each draw call, stamped with the clip in force at that moment, so a
 * reader of the list needs no separate clip state. EndFrame leaves the list alone, so it stays
 * readable until the next BeginFrame empties it and lifts the clip.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/Texture.h"

namespace Engine {

void NullRenderer::BeginFrame(Color clearColor) {
    clearColor_ = clearColor;
    clip_.reset();
    commands_.clear();
}

void NullRenderer::FillRect(const ScreenRect& rect, Color color) {
    Command c;
    c.rect = rect;
    c.color = color;
    c.clip = clip_;
    commands_.push_back(std::move(c));
}

void NullRenderer::DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) {
    Command c;
    c.kind = Command::Kind::Text;
    c.rect = box;
    c.color = style.color;
    c.text = std::string(utf8);
    c.style = style;
    c.clip = clip_;
    commands_.push_back(std::move(c));
}

void NullRenderer::DrawTexture(const Texture& texture, const ScreenRect& source, const ScreenRect& dest, Color tint) {
    Command c;
    c.kind = Command::Kind::Texture;
    c.rect = dest;
    c.color = tint;
    c.textureId = texture.Id();
    c.source = source;
    c.clip = clip_;
    commands_.push_back(std::move(c));
}

float NullRenderer::FixedTextWidth(std::string_view utf8, int pixelSize) {
    int codePoints = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are skipped. "aé" is three bytes
    // but two code points, so at pixel size 32 it measures 2 * 32 * 0.5 = 32.
    for (unsigned char ch : utf8)
        if ((ch & 0xC0) != 0x80) ++codePoints;
    return codePoints * pixelSize * 0.5f;
}

float NullRenderer::MeasureText(std::string_view utf8, const std::filesystem::path&, int pixelSize) {
    return FixedTextWidth(utf8, pixelSize);
}

float NullRenderer::LineHeight(const std::filesystem::path&, int pixelSize) { return FixedLineHeight(pixelSize); }

}  // namespace Engine
