/*
 * Gathers facts about the player and the device from services and the operating system, writes
 * them into a mail text and hands the finished link to the system. Control runs one way:
 * GenerateUserInfo collects plain strings, BuildSupportUrl fills and escapes them,
 * GoToEmailSupport opens the result. Nothing is stored between calls.
 */
#include "screens/support/UserSupportTools.h"

#include <sys/utsname.h>

#include <memory>
#include <vector>

#include "accounts/IAuthProvider.h"
#include "accounts/IKVLogin.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "engine/core/Application.h"
#include "framework/app/KVApp.h"
#include "framework/util/TextFormat.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Support {

using ServiceLocator::GameServices;

// The numbers follow the argument order of the Format call in BuildSupportUrl, so a line added or
// moved here needs the same change there.
const char* const UserSupportTools::EmailBodyTemplate =
    "\n"
    "* describe your issue here *\n"
    "\n"
    "*\n"
    "\n"
    "-- Do Not Delete Below This Line! --\n"
    "\n"
    "*User Info*\n"
    "\n"
    "-UserId: {0};\n"
    "-Version: {1};\n"
    "-OS: {2};\n"
    "-Device: {3};\n"
    "-LoggedToFacebook: {4};\n"
    "-VipStatus: {5};\n"
    "-DLCStatus: {6};\n";

namespace {

std::string ContentState() {
    std::vector<std::shared_ptr<Campaign::ICampaignProgression>> campaigns;
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>()) campaigns.push_back(classic);
    if (auto daily = GameServices::GetService<Campaign::IDailyCampaignProgression>()) campaigns.push_back(daily);
    if (auto expert = GameServices::GetService<Campaign::IExpertCampaignProgression>()) campaigns.push_back(expert);
    // Both start true and one campaign is enough to turn either false; with no campaign they stay
    // true.
    bool allFallback = true, allDownloaded = true;
    for (const auto& campaign : campaigns) {
        const auto resources = campaign->ResourcesProvider();
        // A campaign without a provider counts as running on its fallback and as not downloaded.
        allFallback = allFallback && (!resources || resources->IsFallback());
        allDownloaded = allDownloaded && resources && resources->AllDownloadsWereSuccessful();
    }
    // Tested before allDownloaded, because without campaigns both flags are true and the answer
    // has to be "Failed".
    if (allFallback) return "Failed";
    return allDownloaded ? "Completed" : "Incomplete";
}

std::string Uname(bool system) {
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return system ? std::string(name.sysname) + " " + name.release : std::string(name.machine);
}

}  // namespace

UserSupportTools::UserInformation UserSupportTools::GenerateUserInfo() {
    UserInformation info;
    // Without an authentication module the id stays empty and the mail is still built.
    if (auto auth = KVKit::KVApp::ModuleAs<Accounts::IAuthProvider>(KVKit::KVApp::Auth))
        info.UserId = auth->GetGameUserId();
    info.Version = Engine::Application::Version();
    info.OSInfo = Uname(true);
    info.DeviceModel = Engine::Application::PlatformName() + " " + Uname(false);
    auto login = KVKit::KVApp::ModuleAs<Accounts::IKVLogin>(KVKit::KVApp::Login);
    info.LoggedToFacebook = login && login->IsLoggedIntoSocial() ? "Yes" : "No";
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    // Lifetime is asked first, so a player who also has a subscription reads "Lifetime".
    info.VipStatus = vip && vip->IsLifetimeVip()           ? "Lifetime"
                     : vip && vip->HasActiveSubscription() ? "Subscribed"
                                                           : "Not subscribed";
    info.DLCStatus = ContentState();
    return info;
}

std::string UserSupportTools::EscapeFormData(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would index before the hex table: byte 0xC3 gives hex[12]
    // and hex[3], so "%C3".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string UserSupportTools::BuildSupportUrl(const UserInformation& i) {
    const std::string body = KVKit::TextFormat::Format(EmailBodyTemplate, i.UserId, i.Version, i.OSInfo, i.DeviceModel,
                                                       i.LoggedToFacebook, i.VipStatus, i.DLCStatus);
    // The body is escaped after it is filled, so an "&" inside a fact becomes "%26" and cannot end
    // the body field.
    std::string url =
        KVKit::TextFormat::Format(UrlFormat, SupportEmail, EscapeFormData(SupportSubject), EscapeFormData(body));
    std::string spaced;
    // A mail link reads "+" as a plus sign, not a space. Real pluses in subject and body are "%2B"
    // by now, so the ones left there stand for spaces.
    for (char c : url) spaced += c == '+' ? std::string("%20") : std::string(1, c);
    return spaced;
}

bool UserSupportTools::GoToEmailSupport() { return Engine::Application::OpenURL(BuildSupportUrl(GenerateUserInfo())); }

}  // namespace Quintara::Support
