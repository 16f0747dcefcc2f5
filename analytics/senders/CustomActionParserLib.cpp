#include "analytics/senders/CustomActionParserLib.h"

#include <regex>

namespace Quintara::Analytics {

const std::map<std::string, CustomActionType>& CustomActionParserLib::ActionTypes() {
    static const std::map<std::string, CustomActionType> types = {{"iap", CustomActionType::Iap}};
    return types;
}

CustomActionData CustomActionParserLib::ParseCustomAction(const std::string& text) {
    static const std::regex pattern(std::string(CustomActionPrefix) + CustomActionFormat);
    std::smatch match;
    // The message is outside input: a text too long for a short action is not one.
    if (text.size() > 4096 || !std::regex_search(text, match, pattern) || match.size() < 3) return {};
    const auto it = ActionTypes().find(match[1].str());
    CustomActionData data;
    data.actionType = it == ActionTypes().end() ? CustomActionType::Error : it->second;
    data.actionValue = match[2].str();
    return data;
}

}  // namespace Quintara::Analytics
