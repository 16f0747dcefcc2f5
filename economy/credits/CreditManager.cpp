/*
 * Keeps the player's credit amounts in memory, changes them under checks, reports each change and
 * saves them with a delay. Initialize fills playerCredits_ in layers, and AppendCredit admits to
 * it just the names the configuration has declared. Public changes go through the Op methods,
 * which check, store, report to analytics and raise CreditChangedEvent; the public method then
 * calls MakeDirty. SetCredits does the same steps itself. The running timer doubles as the mark
 * for unsaved data, and nothing is saved before Initialize has finished.
 */
#include "economy/credits/CreditManager.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "analytics/KVAnalytics.h"
#include "economy/credits/RemoteNumber.h"
#include "engine/assets/Resources.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/log/LogManagement.h"
#include "startup/constants/RemoteConfigKeys.h"

namespace Quintara::Economy {

using KVKit::LogManagement;

namespace {
constexpr const char* LogSource = "KVCreditManager";

std::out_of_range KeyNotFound(const std::string& creditName) {
    return std::out_of_range("The given key '" + creditName + "' was not present in the dictionary.");
}

// An amount a change accepts: above zero and finite.
bool PositiveAmount(double value) { return value > 0 && std::isfinite(value); }

// ordered_json keeps insertion order, so the text lists the credits in the order of the map.
std::string MapText(const ICredits::CreditMap& credits) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [name, value] : credits) json[name] = value;
    return json.dump();
}
}  // namespace

const std::string& CreditManager::REMOTE_CONFIG_CREDITS_KEY() {
    return Constants::RemoteConfigKeys::DefaultCreditsRemoteConfig;
}

std::vector<KVCreditConfig> CreditManager::LoadConfigAssets() {
    std::vector<KVCreditConfig> configs;
    for (const auto& [path, text] : Engine::Resources::LoadAllTexts(CREDITS_PATH)) {
        // The try block is inside the loop so that one bad file costs just that file. A config is
        // added after all its credits were read, so a single bad entry drops the whole file and
        // not only that entry.
        try {
            const auto json = nlohmann::json::parse(text);
            KVCreditConfig config;
            for (const auto& credit : json.at("credits")) {
                KVSerialCredit entry;
                entry.Name = credit.at("Name").get<std::string>();
                // Type is optional: a missing one leaves the default of KVSerialCredit and an
                // unreadable one becomes 0. Name and Value are required, as at() throws without
                // them.
                if (credit.contains("Type"))
                    entry.Type = static_cast<int>(RemoteNumber::Read(credit["Type"]).value_or(0));
                const auto value = RemoteNumber::Read(credit.at("Value"));
                if (!value || *value < 0) throw std::invalid_argument("credit " + entry.Name + " has no valid Value");
                entry.Value = *value;
                config.credits.push_back(std::move(entry));
            }
            configs.push_back(std::move(config));
        } catch (const std::exception& e) {
            LogManagement::LogError(LogSource, "Credit configuration " + path + " cannot be read: " + e.what());
        }
    }
    return configs;
}

// The serializer and the timer factory are kept as references and the remote configuration as a
// plain pointer, so all three must outlive the manager.
CreditManager::CreditManager(Persistence::IKVObjectSerializer& objectSerializer, KVKit::IRemoteConfig* remote,
                             KVKit::ITimerFactory& timers, std::shared_ptr<IShopAnalytics> analytics,
                             ConfigFunction getCreditConfigOverrideFunction)
    : serializer_(objectSerializer),
      remoteConfig_(remote),
      timerFactory_(timers),
      shopAnalytics_(std::move(analytics)),
      getCreditConfigFunction_(getCreditConfigOverrideFunction ? std::move(getCreditConfigOverrideFunction)
                                                               : ConfigFunction(&CreditManager::LoadConfigAssets)) {
    if (!shopAnalytics_) throw KVKit::ArgumentNullException("shopAnalytics");
}

// Registers the declared names as a side effect, and this must happen before any AppendCredit
// call, which drops names it does not find. The set is static, so it is shared by all managers and
// keeps names from earlier loads.
std::vector<KVCreditConfig> CreditManager::LoadCreditConfig() {
    auto configs = getCreditConfigFunction_();
    for (const auto& config : configs)
        for (const auto& credit : config.credits) validCreditNames_.insert(credit.Name);
    return configs;
}

// Unknown names are dropped without a message, so a remote or saved record cannot bring in a
// credit that no configuration has declared.
void CreditManager::AppendCredit(const std::string& name, double value) {
    if (validCreditNames_.count(name)) playerCredits_[name] = value;
}

void CreditManager::AppendCredits(const CreditMap* credits) {
    if (!credits) return;
    for (const auto& [name, value] : *credits) AppendCredit(name, value);
    // Logs the map as it was given, so the text can include names that AppendCredit left out.
    LogManagement::LogInfo(LogSource, MapText(*credits));
}

void CreditManager::LoadAndWriteLocalDefaultValues() {
    // If two configurations declare the same credit, the later one sets the amount.
    for (const auto& config : LoadCreditConfig())
        for (const auto& credit : config.credits) AppendCredit(credit.Name, credit.Value);
    // Having no credits is logged but does not throw, so start-up goes on with an empty ledger.
    if (playerCredits_.empty())
        LogManagement::LogError(
            LogSource,
            "When using the Credit Manager must have at least one credit configuration at Resources/KVShop.");
}

void CreditManager::LoadAndOverwriteWithRemoteDefaultValues() {
    if (!remoteConfig_) return;
    const std::string& key = REMOTE_CONFIG_CREDITS_KEY();
    const std::string text = remoteConfig_->GetValue(key);
    if (text.empty()) return;
    // The record is taken whole or not at all: one bad amount leaves every credit at its
    // configured default.
    CreditMap credits;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    bool valid = json.is_object();
    if (valid) {
        for (const auto& [name, value] : json.items()) {
            const auto amount = RemoteNumber::Read(value);
            if (!amount || *amount < 0) {
                valid = false;
                break;
            }
            // Amounts gather in a local map first. With {"A": 5, "B": -1} the 5 is read, the -1
            // ends the loop and neither reaches playerCredits_.
            credits[name] = *amount;
        }
    }
    if (!valid) {
        LogManagement::LogError(LogSource, "Remote config record " + key +
                                               " is not a map of credit names to amounts "
                                               "of 0 or more; the configured defaults stay");
        return;
    }
    AppendCredits(&credits);
}

// Bad saved amounts are skipped one by one, unlike the remote record, and a skipped credit keeps
// what the earlier layers gave it. With 100 configured, 200 remote and 50 saved the result is 50;
// with -5 saved it stays 200. NaN fails the >= 0 test as well.
void CreditManager::LoadAndWriteDatabaseValues() {
    auto saved = serializer_.LoadAndDeserialize<CreditMap>(PERSISTENT_CREDITS_KEY);
    CreditMap sound;
    for (const auto& [name, value] : saved)
        if (value >= 0 && std::isfinite(value)) sound[name] = value;
    AppendCredits(&sound);
}

// Reads the saved record again instead of playerCredits_, so a change that has not been saved yet
// is not seen.
bool CreditManager::HasSavedValue(const std::string& creditName) {
    return serializer_.LoadAndDeserialize<CreditMap>(PERSISTENT_CREDITS_KEY).count(creditName) > 0;
}

void CreditManager::Initialize() {
    // The timer is created once and reused if Initialize runs again after Shutdown. Its callback
    // holds this, so the timer must not fire once the manager is gone.
    if (!timer_) timer_ = timerFactory_.CreateTimer(PERSIST_DELAY_IN_SECONDS, [this] { ForcePersist(); });
    LoadAndWriteLocalDefaultValues();
    LoadAndOverwriteWithRemoteDefaultValues();
    LoadAndWriteDatabaseValues();
    // Set last, because ForcePersist and Persist do nothing until then and so cannot save a
    // half-loaded ledger.
    initialized_ = true;
}

void CreditManager::Shutdown() {
    // Must come first: after the clear it would save an empty ledger, and after the flag is reset
    // it would save nothing.
    ForcePersist();
    playerCredits_.clear();
    initialized_ = false;
}

// Leaves out the saved layer on purpose of the reset, so the defaults replace the saved amounts at
// the next save. CreditChangedEvent is not raised here.
void CreditManager::LoadDefaultConfigs() {
    playerCredits_.clear();
    LoadAndWriteLocalDefaultValues();
    LoadAndOverwriteWithRemoteDefaultValues();
    MakeDirty();
}

void CreditManager::LoadDefaultCreditValue(const std::string& creditName) {
    playerCredits_.erase(creditName);
    LoadAndWriteLocalDefaultValues();
    LoadAndOverwriteWithRemoteDefaultValues();
    MakeDirty();
}

// A running timer is left alone, so the first unsaved change sets the deadline: changes at 0 s and
// 8 s are both saved at 10 s. Before Initialize there is no timer and nothing is scheduled.
void CreditManager::MakeDirty() {
    if (timer_ && !timer_->IsActive()) timer_->Start();
}

void CreditManager::SerializeAndSaveData() {
    serializer_.SerializeAndSave(PERSISTENT_CREDITS_KEY, playerCredits_);
    LogManagement::LogInfo(LogSource, "Saving credits");
}

// Also the callback of the timer. It saves even if nothing has changed, and stops the timer after
// the save, so that HasDirtyData stays true if saving throws.
void CreditManager::ForcePersist() {
    if (!initialized_) return;
    SerializeAndSaveData();
    if (timer_ && timer_->IsActive()) timer_->Stop();
}

void CreditManager::Persist() {
    // HasDirtyData is true only with an existing timer, which is why timer_ is used below without
    // a null check.
    if (!initialized_ || !HasDirtyData()) return;
    SerializeAndSaveData();
    timer_->Stop();
}

// Returns copies of the names, so a caller can change credits while going through the list.
std::vector<std::string> CreditManager::CreditKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : playerCredits_) keys.push_back(entry.first);
    return keys;
}

// Uses find rather than operator[], which would add a missing credit with amount 0.
double CreditManager::HeldOrThrow(const std::string& creditName) const {
    const auto it = playerCredits_.find(creditName);
    if (it == playerCredits_.end()) throw KeyNotFound(creditName);
    return it->second;
}

double CreditManager::GetCreditValue(const std::string& creditName) const { return HeldOrThrow(creditName); }

// The one step behind adding and subtracting, with a signed delta. The lookup throws for an
// unknown credit before anything is stored. Holding 50 with a delta of -30 stores 20 and reports
// 50 and -30. Listeners run after the store, so they read the new amount. Scheduling the save is
// left to the caller.
void CreditManager::ExchangeCreditsOp(const std::string& creditName, double delta, const std::string& source,
                                      const std::string& transactionId) {
    const double current = HeldOrThrow(creditName);
    playerCredits_[creditName] = current + delta;
    shopAnalytics_->LogVirtualTransaction(transactionId, creditName, current, delta, source);
    if (CreditChangedEvent.Count() > 0) CreditChangedEvent.Invoke(creditName);
}

void CreditManager::AddCreditsOp(const std::string& creditName, double value, const std::string& source,
                                 const std::string& transactionId) {
    // This only logs; the throw for an unknown credit comes later from ExchangeCreditsOp. A bad
    // amount is therefore reported first when both are wrong.
    if (!playerCredits_.count(creditName))
        LogManagement::LogError(LogSource, "[KVCreditManager] : invalid credit being added (" + creditName + ")");
    if (!PositiveAmount(value)) throw KVKit::ArgumentOutOfRangeException("value");
    ExchangeCreditsOp(creditName, value, source, transactionId);
}

void CreditManager::SubtractCreditsOp(const std::string& creditName, double value, const std::string& source,
                                      const std::string& transactionId) {
    if (!playerCredits_.count(creditName))
        LogManagement::LogError(LogSource, "[KVCreditManager] : invalid credit being subtracted (" + creditName + ")");
    if (!PositiveAmount(value)) throw KVKit::ArgumentOutOfRangeException("value");
    // Spending the exact balance is allowed: with 30 held, 30 leaves 0 and 31 throws.
    if (HeldOrThrow(creditName) < value) throw KVKit::InvalidOperationException("negative result");
    ExchangeCreditsOp(creditName, -value, source, transactionId);
}

void CreditManager::AddCredits(const std::string& creditName, double value, const std::string& source) {
    AddCreditsOp(creditName, value, source, Analytics::KVAnalytics::GenerateUniqueString());
    MakeDirty();
}

void CreditManager::AddCredits(const CreditMap& credits, const std::string& placement) {
    // One id for the whole map, so the analytics events of its entries can be matched to each
    // other.
    const std::string id = Analytics::KVAnalytics::GenerateUniqueString();
    try {
        for (const auto& [name, value] : credits) AddCreditsOp(name, value, placement, id);
    } catch (...) {
        MakeDirty();  // the entries before the failing one stay applied
        throw;
    }
    MakeDirty();
}

void CreditManager::SubtractCredits(const std::string& creditName, double value, const std::string& source) {
    SubtractCreditsOp(creditName, value, source, Analytics::KVAnalytics::GenerateUniqueString());
    MakeDirty();
}

// Each balance is checked when its entry is reached, not up front. If A can be paid and B, visited
// after it, cannot, A is already spent when the exception leaves; callers can ask PlayerHasCredits
// first.
void CreditManager::SubtractCredits(const CreditMap& credits, const std::string& placement) {
    const std::string id = Analytics::KVAnalytics::GenerateUniqueString();
    try {
        for (const auto& [name, value] : credits) SubtractCreditsOp(name, value, placement, id);
    } catch (...) {
        MakeDirty();
        throw;
    }
    MakeDirty();
}

void CreditManager::SetCredits(const std::string& creditName, double value, const std::string& placement) {
    // Written as !(value >= 0) so that NaN is refused along with negative amounts; 0 is accepted
    // here, unlike in add and subtract.
    if (!(value >= 0) || !std::isfinite(value)) throw KVKit::ArgumentOutOfRangeException("value");
    const auto it = playerCredits_.find(creditName);
    // A credit that is not held counts as 0 and is created by the assignment below, where add and
    // subtract would throw.
    const double current = it == playerCredits_.end() ? 0 : it->second;
    playerCredits_[creditName] = value;
    MakeDirty();
    // The reported delta is the difference: setting 50 to 20 gives -30. Setting the same amount
    // again still reports, with 0, and still raises the event.
    shopAnalytics_->LogVirtualTransaction(Analytics::KVAnalytics::GenerateUniqueString(), creditName, current,
                                          value - current, placement);
    CreditChangedEvent.Invoke(creditName);
}

// An empty map gives true. An unknown credit throws, unless an earlier entry has already fallen
// short and returned false.
bool CreditManager::PlayerHasCredits(const CreditMap* credits) const {
    if (!credits) throw KVKit::ArgumentNullException("Credits cannot be null.");
    for (const auto& [name, value] : *credits)
        if (value > HeldOrThrow(name)) return false;
    return true;
}

bool CreditManager::ExchangeCredits(const CreditMap& toSpend, const CreditMap& toReceive, const std::string& source) {
    // Both sides are checked before anything changes, so a refused exchange leaves every credit
    // as it was, and an accepted one cannot fail half-way.
    for (const auto* side : {&toSpend, &toReceive})
        for (const auto& [name, value] : *side)
            if (!playerCredits_.count(name) || !PositiveAmount(value)) {
                LogManagement::LogError(
                    LogSource, "Exchange refused: credit " + name + " is not held or its amount is not above zero");
                return false;
            }
    // The loop above has confirmed that each name is held, so this check cannot throw for an
    // unknown credit.
    if (!PlayerHasCredits(&toSpend)) {
        LogManagement::LogInfo(LogSource, "Not enough credit to perform transaction. ");
        return false;
    }
    const std::string id = Analytics::KVAnalytics::GenerateUniqueString();
    // Received credits are added before the spent ones are taken, so a credit on both sides cannot
    // run short: 10 held, 5 received and 10 spent goes to 15 and then to 5. Both sides share one
    // id.
    for (const auto& [name, value] : toReceive) AddCreditsOp(name, value, source, id);
    for (const auto& [name, value] : toSpend) SubtractCreditsOp(name, value, source, id);
    MakeDirty();
    return true;
}

}  // namespace Quintara::Economy
