#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace OstrelLocalization::UI {

// A screen component bound to one text key. While it lives it follows every change of language
// and every merge of texts; substitution values fill the text's {0}, {1} ... and survive
// language changes, so a formatted text is formatted again in the new language.
class BaseLocalize : public Engine::Behaviour {
public:
    ~BaseLocalize() override;

    const std::string& Key() const { return key; }
    // Shows the new key's text unformatted; the stored values stay for the next formatting.
    void SetKey(const std::string& newKey);
    void InsertValue(const std::string& value);
    void InsertValues(const std::vector<std::string>& values);
    void ClearValues();
    const std::vector<std::string>& SubstitutionValues() const { return substitutionValues; }

    virtual void OnLocalizationLanguageChange(const std::string& oldLanguage, const std::string& newLanguage);
    // Shows the text; nothing (an absent text) shows as an empty label.
    virtual void Localize(const std::optional<std::string>& value) = 0;

    std::string key;  // set by the scene

protected:
    void Awake() override;
    void OnDestroy() override;
    void Unsubscribe();

    std::vector<std::string> substitutionValues;

private:
    int listenerToken_ = 0;
};

}  // namespace OstrelLocalization::UI
