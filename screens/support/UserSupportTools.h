#pragma once
#include <string>

namespace Quintara::Support {

// The support mail: a link that opens the player's mail app with a message to the studio's
// support address, carrying the facts support needs about the player and the device.
class UserSupportTools {
public:
    struct UserInformation {
        std::string UserId;
        std::string Version;
        std::string OSInfo;
        std::string DeviceModel;
        std::string LoggedToFacebook;  // "Yes" or "No"
        std::string VipStatus;         // "Lifetime", "Subscribed" or "Not subscribed"
        std::string DLCStatus;         // "Failed", "Completed" or "Incomplete"
    };

    static constexpr const char* UrlFormat = "mailto:{0}?subject={1}&body={2}";
    // Put into the link as it is: a plus sign in it is written "%2B".
    static constexpr const char* SupportEmail = "support@kvstudio.games";
    static constexpr const char* SupportSubject = "Support - Quintara";
    static const char* const EmailBodyTemplate;

    // The facts as they are now. The content state is judged over the classic, daily and expert
    // campaigns that are registered: "Failed" when every one runs on its built-in fallback (or
    // none is registered), "Completed" when every one downloaded all it needed, else "Incomplete".
    static UserInformation GenerateUserInfo();
    // The mail link for these facts: subject and body escaped as form data, spaces as "%20".
    static std::string BuildSupportUrl(const UserInformation& information);
    // Builds the link now and asks the system to open it.
    static bool GoToEmailSupport();
    // Form-data escaping in UTF-8: letters, digits and "-_.*" stay, a space becomes "+", every
    // other byte "%XX".
    static std::string EscapeFormData(const std::string& text);
};

}  // namespace Quintara::Support
