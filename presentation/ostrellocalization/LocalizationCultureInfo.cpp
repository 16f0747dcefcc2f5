/*
 * Maps the engine's system-language values to the names under which text files may list a
 * language. Current asks the engine for the device language and passes it to Find, which searches
 * the table; Localization then tries the short and the full name of the row against its loaded
 * languages. The table is constant, so nothing here depends on what has been loaded.
 */
#include "presentation/ostrellocalization/LocalizationCultureInfo.h"

namespace OstrelLocalization {

using Engine::SystemLanguage;

const std::vector<LocalizationCultureInfo>& LocalizationCultureInfo::AllCultureInfos() {
    // Built once on first use and kept until the process ends, so the returned reference stays
    // valid. A row's names have to equal the language keys in the text files: a device reporting
    // Chinese is looked up as "zh" or "Chinese" and does not match texts stored under "zh-Hans".
    // The English row is required by Localization::FallbackLanguage.
    static const std::vector<LocalizationCultureInfo> rows = {
        {"Afrikaans", "af", SystemLanguage::Afrikaans},
        {"Arabic", "ar", SystemLanguage::Arabic},
        {"Basque", "eu", SystemLanguage::Basque},
        {"Belarusian", "be", SystemLanguage::Belarusian},
        {"Bulgarian", "bg", SystemLanguage::Bulgarian},
        {"Catalan", "ca", SystemLanguage::Catalan},
        {"Chinese", "zh", SystemLanguage::Chinese},
        {"ChineseSimplified", "zh-Hans", SystemLanguage::ChineseSimplified},
        {"ChineseTraditional", "zh-Hant", SystemLanguage::ChineseTraditional},
        {"Czech", "cs", SystemLanguage::Czech},
        {"Danish", "da", SystemLanguage::Danish},
        {"Dutch", "nl", SystemLanguage::Dutch},
        {"English", "en", SystemLanguage::English},
        {"Estonian", "et", SystemLanguage::Estonian},
        {"Faroese", "fo", SystemLanguage::Faroese},
        {"Finnish", "fi", SystemLanguage::Finnish},
        {"French", "fr", SystemLanguage::French},
        {"German", "de", SystemLanguage::German},
        {"Greek", "el", SystemLanguage::Greek},
        {"Hebrew", "he", SystemLanguage::Hebrew},
        {"Icelandic", "is", SystemLanguage::Icelandic},
        {"Indonesian", "id", SystemLanguage::Indonesian},
        {"Italian", "it", SystemLanguage::Italian},
        {"Japanese", "ja", SystemLanguage::Japanese},
        {"Korean", "ko", SystemLanguage::Korean},
        {"Latvian", "lv", SystemLanguage::Latvian},
        {"Lithuanian", "lt", SystemLanguage::Lithuanian},
        {"Norwegian", "no", SystemLanguage::Norwegian},
        {"Polish", "pl", SystemLanguage::Polish},
        {"Portuguese", "pt", SystemLanguage::Portuguese},
        {"Romanian", "ro", SystemLanguage::Romanian},
        {"Russian", "ru", SystemLanguage::Russian},
        {"SerboCroatian", "sr", SystemLanguage::SerboCroatian},
        {"Slovak", "sk", SystemLanguage::Slovak},
        {"Slovenian", "sl", SystemLanguage::Slovenian},
        {"Spanish", "es", SystemLanguage::Spanish},
        {"Swedish", "sv", SystemLanguage::Swedish},
        {"Thai", "th", SystemLanguage::Thai},
        {"Turkish", "tr", SystemLanguage::Turkish},
        {"Ukrainian", "uk", SystemLanguage::Ukrainian},
        {"Vietnamese", "vi", SystemLanguage::Vietnamese},
        {"Hungarian", "hu", SystemLanguage::Hungarian},
    };
    return rows;
}

std::optional<LocalizationCultureInfo> LocalizationCultureInfo::Find(SystemLanguage language) {
    // The first matching row wins, so a second row for the same value would have no effect.
    // Unknown has no row and gives nothing.
    for (const auto& row : AllCultureInfos())
        if (row.EngineLangType == language) return row;
    return std::nullopt;
}

std::optional<LocalizationCultureInfo> LocalizationCultureInfo::Current() {
    // Asked anew on every call; it is the preference stored by Localization that keeps the
    // language from following the device.
    return Find(Engine::Application::GetSystemLanguage());
}

}  // namespace OstrelLocalization
