#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/BaseLocalize.h"

namespace OstrelLocalization::UI {

// Keeps the labels of its object in the key's text: the plain label (a Text without rich text)
// and the rich-text label (a Text with it), whichever exist. Localizes once when created.
class TextLocalize : public BaseLocalize {
public:
    void Localize(const std::optional<std::string>& value) override;

    Engine::Ref<Engine::Text> Text;
    Engine::Ref<Engine::Text> RichText;

protected:
    void Awake() override;
};

}  // namespace OstrelLocalization::UI
