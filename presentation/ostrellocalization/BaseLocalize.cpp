/*
 * Keeps a component's shown text in step with its key, its substitution values and the current
 * language. Each change looks the text up again through Localization and hands it to the
 * subclass's Localize. Awake subscribes to language changes, and the subscription ends in
 * OnDestroy or the destructor.
 */
#include "presentation/ostrellocalization/BaseLocalize.h"

#include "presentation/ostrellocalization/Localization.h"

namespace OstrelLocalization::UI {

BaseLocalize::~BaseLocalize() { Unsubscribe(); }

void BaseLocalize::Awake() {
    // The listener captures this, so it must be removed before the object goes away.
    listenerToken_ =
        Localization::AddLanguageChangeListener([this](const std::string& oldLanguage, const std::string& newLanguage) {
            OnLocalizationLanguageChange(oldLanguage, newLanguage);
        });
}

void BaseLocalize::OnDestroy() { Unsubscribe(); }

void BaseLocalize::Unsubscribe() {
    // Zero means not subscribed, which lets OnDestroy and the destructor both call this while the
    // listener is removed once.
    if (listenerToken_ == 0) return;
    Localization::RemoveLanguageChangeListener(listenerToken_);
    listenerToken_ = 0;
}

void BaseLocalize::SetKey(const std::string& newKey) {
    key = newKey;
    Localize(Localization::Get(key));
}

void BaseLocalize::InsertValue(const std::string& value) {
    substitutionValues.push_back(value);
    Localize(Localization::GetAndFormat(key, substitutionValues));
}

void BaseLocalize::InsertValues(const std::vector<std::string>& values) {
    substitutionValues.insert(substitutionValues.end(), values.begin(), values.end());
    Localize(Localization::GetAndFormat(key, substitutionValues));
}

void BaseLocalize::ClearValues() {
    substitutionValues.clear();
    Localize(Localization::Get(key));
}

void BaseLocalize::OnLocalizationLanguageChange(const std::string&, const std::string&) {
    if (substitutionValues.empty())
        Localize(Localization::Get(key));
    else
        Localize(Localization::GetAndFormat(key, substitutionValues));
}

}  // namespace OstrelLocalization::UI
