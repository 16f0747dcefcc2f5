#include "presentation/ostrellocalization/TextLocalize.h"

#include "engine/core/GameObject.h"
#include "presentation/ostrellocalization/Localization.h"

namespace OstrelLocalization::UI {

void TextLocalize::Awake() {
    BaseLocalize::Awake();
    // Values inserted before the label first became active are kept in its first text.
    Localize(substitutionValues.empty() ? Localization::Get(key) : Localization::GetAndFormat(key, substitutionValues));
}

void TextLocalize::Localize(const std::optional<std::string>& value) {
    if (key.empty()) return;
    // Looked up again on every call until found: labels may be added after this component.
    if (!Text || !RichText) {
        for (Engine::Text* label : gameObject()->GetComponents<Engine::Text>()) {
            if (!Text && !label->richText) Text = label;
            if (!RichText && label->richText) RichText = label;
        }
    }
    const std::string text = value.value_or(std::string());
    if (Text) Text->text = text;
    if (RichText) RichText->text = text;
}

}  // namespace OstrelLocalization::UI
