#include "puzzle/hud/HudWidgets.h"

#include "presentation/localization/TextLocalize.h"

namespace Quintara::Nonogram::HudWidgets {

Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                            Engine::Vector2 position, Engine::Vector2 size) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.anchorMin = anchor;
    object->rectTransform.anchorMax = anchor;
    object->rectTransform.anchoredPosition = position;
    object->rectTransform.sizeDelta = size;
    return *object;
}

Engine::GameObject& Stretched(Engine::GameObject& parent, const std::string& name) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.anchorMin = {0, 0};
    object->rectTransform.anchorMax = {1, 1};
    object->rectTransform.sizeDelta = {0, 0};
    return *object;
}

Engine::Image& Fill(Engine::GameObject& object, Engine::Color color, bool raycast) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return *image;
}

Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color) {
    auto& object = Element(parent, name, {0.5f, 0.5f}, position, size);
    auto* text = object.AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    text->autoSize = true;
    text->fontSizeMin = fontSize * 2 / 3;
    text->fontSizeMax = fontSize;
    return *text;
}

Engine::Text& LocalizedLabel(Engine::GameObject& parent, const std::string& name, const std::string& key,
                             Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color) {
    auto& text = Label(parent, name, position, size, fontSize, color);
    auto* localize = text.gameObject()->AddComponent<OstrelLocalization::UI::TextLocalize>();
    localize->key = key;
    localize->Text = Engine::Ref<Engine::Text>(&text);
    return text;
}

Engine::Button& TextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color color, const std::string& key,
                           const std::string& text, int fontSize, Engine::Color textColor) {
    auto& object = Element(parent, name, anchor, position, size);
    Fill(object, color, true);
    auto* button = object.AddComponent<Engine::Button>();
    const Engine::Vector2 inner{size.x - 24, size.y - 16};
    if (!key.empty())
        LocalizedLabel(object, "Label", key, {0, 0}, inner, fontSize, textColor);
    else
        Label(object, "Label", {0, 0}, inner, fontSize, textColor).text = text;
    return *button;
}

Engine::Text* ButtonLabel(Engine::Button& button) {
    auto* label = button.gameObject()->FindChild("Label");
    return label ? label->GetComponent<Engine::Text>() : nullptr;
}

}  // namespace Quintara::Nonogram::HudWidgets
