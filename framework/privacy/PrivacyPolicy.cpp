/*
 * Keeps the player's consent answer in a JSON store and opens the legal pages, reporting both to
 * analytics. Initialize reads the stored answer and is done at once when there is one or when no
 * solver was given. Otherwise it starts a timer and asks the solver, and whichever finishes first
 * raises the shared initialized flag. SetConsent leaves that flag alone, and Shutdown stops the
 * timer and lowers it.
 */
#include "framework/privacy/PrivacyPolicy.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"
#include "framework/time/KVStopWatch.h"
#include "framework/time/KVTimer.h"
#include "framework/util/TextFormat.h"

namespace KVKit {

namespace {
constexpr const char* kSource = "PrivacyPolicy";

// An exception_ptr has to be rethrown to read its text. A null pointer, or an exception not
// derived from std::exception, gives the fallback text.
std::string Message(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {}
    return "unknown failure";
}
}  // namespace

PrivacyPolicy::PrivacyPolicy(std::shared_ptr<IUserConsentSolver> consentSolver,
                             std::shared_ptr<IKVJsonStore> serializer,
                             std::shared_ptr<IPrivacyPolicyAnalytics> analytics, std::shared_ptr<IWebRequests> webUtils,
                             std::shared_ptr<IPrivacyPolicyCustomUrl> customUrl)
    : userConsentSolver_(std::move(consentSolver)),
      serializer_(std::move(serializer)),
      analytics_(std::move(analytics)),
      webRequests_(std::move(webUtils)),
      privacyPolicyCustomUrl_(std::move(customUrl)) {
    // The parameters have been moved from by now, so the checks look at the members.
    if (!serializer_) throw ArgumentNullException("serializer");
    if (!analytics_) throw ArgumentNullException("analytics");
    if (!webRequests_) throw ArgumentNullException("webUtils");
}

PrivacyPolicy::~PrivacyPolicy() { StopTimeLimit(); }

UserConsentState PrivacyPolicy::LoadState() {
    const auto json = serializer_->LoadJson(CONSENT_STATE_KEY);
    // A missing key and a JSON null both mean no answer yet, and neither is worth a warning.
    if (!json || *json == "null") return UserConsentState::NotAnswered;
    try {
        size_t used = 0;
        const int value = std::stoi(*json, &used);
        // The number must fill the whole text and lie in the enumeration's range: "2" gives
        // Accepted, while "2x" and "7" fall through to the warning, as does text on which stoi
        // throws.
        if (used == json->size() && value >= 0 && value <= 2) return static_cast<UserConsentState>(value);
    } catch (const std::exception&) {}
    LogManagement::LogWarning(kSource, "The stored consent state is not one; it reads as not answered.");
    return UserConsentState::NotAnswered;
}

void PrivacyPolicy::Initialize() {
    initialized_->store(false);
    consentState_ = LoadState();
    if (consentState_ != UserConsentState::NotAnswered || !userConsentSolver_) {
        initialized_->store(true);
        return;
    }
    // The callbacks capture the flag and not this, so they can still run after the module is gone.
    auto initialized = initialized_;
    timeLimit_ = KVTimer::RunWithDelay(
        CONSENT_TIME_LIMIT_SECONDS,
        [initialized] {
            // exchange returns the former value. If the solver has already settled, that is true
            // and the timer ends without a warning; otherwise this call raises the flag itself.
            if (initialized->exchange(true)) return;
            LogManagement::LogWarning(kSource, "No answer to the consent question in time; the start goes on.");
        },
        1);
    userConsentSolver_->SolveConsent()
        .Catch([](std::exception_ptr error) { LogManagement::LogError(kSource, Message(error)); })
        .Finally([initialized] { initialized->store(true); });
}

void PrivacyPolicy::StopTimeLimit() {
    if (timeLimit_ && timeLimit_->IsActive()) timeLimit_->Stop();
    timeLimit_.reset();
}

void PrivacyPolicy::Shutdown() {
    StopTimeLimit();
    initialized_->store(false);
}

void PrivacyPolicy::SetConsent(bool agree) {
    // Taken before the state is overwritten, because the log line and the event both need the old
    // answer.
    const auto previous = consentState_;
    consentState_ = agree ? UserConsentState::Accepted : UserConsentState::Declined;
    // Stored as the plain number that LoadState parses, for example "2" for Accepted.
    serializer_->SaveJson(CONSENT_STATE_KEY, std::to_string(static_cast<int>(consentState_)));
    LogManagement::LogInfo(
        kSource, TextFormat::Format("Consent changed. Previous: {0} New: {1}", std::string(ToString(previous)),
                                    std::string(ToString(consentState_))));
    analytics_->LogPrivacyConsentChanged(previous, consentState_);
}

bool PrivacyPolicy::OpenPage(const std::string& link) {
    const std::string language(Engine::Application::LanguageName(Engine::Application::GetSystemLanguage()));
    std::string address;
    try {
        address = TextFormat::Format(link, Engine::Application::Identifier(), language);
    } catch (const std::exception& e) {
        // A custom link that is not a valid format opens nothing rather than a broken address.
        LogManagement::LogError(kSource, std::string("The page's link cannot be formatted: ") + e.what());
        return false;
    }
    return webRequests_->OpenURL(address);
}

bool PrivacyPolicy::OpenPrivacyPolicy() {
    const bool opened =
        OpenPage(privacyPolicyCustomUrl_ ? privacyPolicyCustomUrl_->PRIVACY_POLICY_URL() : DEFAULT_PRIVACY_POLICY_URL);
    // Sent whatever OpenPage returned, so the event counts requests and not pages shown.
    analytics_->LogPrivacyPolicyOpened();
    return opened;
}

bool PrivacyPolicy::OpenTermsOfService() {
    const bool opened = OpenPage(privacyPolicyCustomUrl_ ? privacyPolicyCustomUrl_->TERMS_OF_SERVICE_URL()
                                                         : DEFAULT_TERMS_OF_SERVICE_URL);
    analytics_->LogTermsOfServiceOpened();
    return opened;
}

}  // namespace KVKit
