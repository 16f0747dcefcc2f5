#pragma once
#include <map>
#include <string>

namespace Quintara::Analytics {

enum class CustomActionType { Iap = 0, Error = 1 };

struct CustomActionData {
    CustomActionType actionType = CustomActionType::Error;
    std::string actionValue;
};

// Reads the custom action of an engagement message's button: "swrve://custom?<name>=<value>".
struct CustomActionParserLib {
    CustomActionParserLib() = delete;

    static constexpr const char* CustomActionPrefix = "swrve://custom\\?";
    static constexpr const char* CustomActionFormat = "(\\w+)=(\\w+)";
    static const std::map<std::string, CustomActionType>& ActionTypes();

    // (Error, empty) when the text does not match or names no known action.
    static CustomActionData ParseCustomAction(const std::string& text);
};

}  // namespace Quintara::Analytics
