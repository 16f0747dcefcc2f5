#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "economy/KVShop.h"
#include "economy/analytics/IShopAnalytics.h"
#include "economy/credits/CreditManager.h"
#include "economy/softcurrency/CreditsNames.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "framework/time/ITimerFactory.h"
#include "persistence/json/IKVObjectSerializer.h"

namespace Quintara::Economy::Testing {

// Stored objects in memory, with the number of saves.
class MemoryObjectSerializer : public Persistence::IKVObjectSerializer {
public:
    void SaveJson(const std::string& key, const std::string& json) override {
        stored[key] = json;
        // Counts writes, not changes: saving the same text again under the same key still adds
        // one.
        ++saves;
    }
    std::optional<std::string> LoadJson(const std::string& key) override {
        const auto it = stored.find(key);
        // A key that was never saved gives no value, which stays distinct from a saved empty text.
        if (it == stored.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> stored;
    int saves = 0;

protected:
    void LogNullObject() override {}
    void LogUnreadable(const std::string&, const std::string&) override {}
};

// Timers that run only when a test fires them.
class ManualTimerFactory : public KVKit::ITimerFactory {
public:
    class Timer : public KVKit::ITimer {
    public:
        explicit Timer(std::function<void()> onElapsed) : callback(std::move(onElapsed)) {}
        bool IsActive() const override { return active; }
        void Start() override { active = true; }
        // Leaves the timer as it is, since there is no elapsed time to put back.
        void Reset() override {}
        void Stop() override { active = false; }
        std::function<void()> callback;
        bool active = false;
    };
    // The interval is ignored. Only the newest timer can be fired through Elapse(); creating
    // another one puts the earlier timer out of its reach.
    std::shared_ptr<KVKit::ITimer> CreateTimer(float, std::function<void()> callback) override {
        last = std::make_shared<Timer>(std::move(callback));
        return last;
    }
    // Runs the last timer's callback when it is running.
    void Elapse() {
        // The timer stays active afterwards unless the callback stops it, so repeated calls can
        // fire it again.
        if (last && last->active) last->callback();
    }
    std::shared_ptr<Timer> last;
};

// Every virtual transaction reported, in order.
class RecordingShopAnalytics : public IShopAnalytics {
public:
    struct Report {
        std::string TransactionId, Credit;
        double Current = 0, Delta = 0;
        std::string Source;
    };
    void LogIapPurchase(const std::optional<std::string>&, const std::optional<std::string>&,
                        const std::optional<std::string>&, double, bool) override {}
    void LogIapRequest(const std::optional<std::string>&, const std::optional<std::string>&,
                       const std::optional<std::string>&, double) override {}
    void LogNoCurrency(const std::optional<std::string>&, const std::optional<std::string>&, double, double,
                       const std::optional<std::string>&) override {}
    void LogVirtualTransaction(const std::optional<std::string>& id, const std::optional<std::string>& credit,
                               double current, double delta, const std::optional<std::string>& source) override {
        // Absent texts are kept as the word "null", so a report can be compared as plain strings.
        reports.push_back({id.value_or("null"), credit.value_or("null"), current, delta, source.value_or("null")});
    }
    std::vector<Report> reports;
};

// Remote configuration from a table of texts by key.
class TableRemoteConfig : public KVKit::IRemoteConfig {
public:
    std::map<std::string, std::string> values;
    std::string GetValue(const std::string& key) override {
        const auto it = values.find(key);
        // A missing key reads as an empty text, just like a key stored with one.
        return it == values.end() ? std::string() : it->second;
    }
    // Ignores the table: entries in values are seen through GetValue only.
    std::string GetRemoteValue(const std::string&) override { return {}; }
};

// A credit configuration declaring every credit of the game at 0.
inline std::vector<KVCreditConfig> EveryGameCredit() {
    KVCreditConfig config;
    for (const char* name : CreditsNames::All) config.credits.push_back({name, 0, 0});
    return {config};
}

// A started credit store in memory, installed as KVShop::Credits() by Install(), with the soft
// currency's balance read and set through Balance, and the awards and spends kept in Transactions.
class SoftCurrencyTestCredit {
public:
    // Marks changes made by assigning Balance, so the Recorder can leave a test's own set-up out
    // of Transactions.
    static constexpr const char* SetReason = "Test Balance";
    struct Transaction {
        int Amount;
        std::string Reason;
    };
    // Lets a test treat the balance as a number. It holds no copy: each read asks the store, so a
    // read after a spend shows the new amount.
    class BalanceProxy {
    public:
        explicit BalanceProxy(SoftCurrencyTestCredit& owner) : owner_(owner) {}
        BalanceProxy& operator=(double value) {
            owner_.store->SetCredits(CreditsNames::SoftCurrency, value, SetReason);
            return *this;
        }
        // Drops the fraction, so a stored 12.9 reads, compares and prints as 12.
        operator int() const { return static_cast<int>(owner_.store->GetCreditValue(CreditsNames::SoftCurrency)); }
        friend bool operator==(const BalanceProxy& balance, int value) { return static_cast<int>(balance) == value; }
        friend std::ostream& operator<<(std::ostream& out, const BalanceProxy& balance) {
            return out << static_cast<int>(balance);
        }

    private:
        SoftCurrencyTestCredit& owner_;
    };

    // Members are built in the order they are declared, so the serializer, timers and analytics
    // exist before the store that receives them. Initialize() waits for the constructor's body
    // because a report made during it may be written to Transactions, which is declared after the
    // store.
    SoftCurrencyTestCredit()
        : analytics(std::make_shared<Recorder>(*this)),
          store(std::make_shared<CreditManager>(serializer, nullptr, timers, analytics, &EveryGameCredit)) {
        store->Initialize();
    }
    // The Recorder and Balance refer back to this very object, so a copy would have them pointing
    // at the original.
    SoftCurrencyTestCredit(const SoftCurrencyTestCredit&) = delete;
    SoftCurrencyTestCredit& operator=(const SoftCurrencyTestCredit&) = delete;

    void Install() { KVShop::SetCreditsForTesting(store); }

    MemoryObjectSerializer serializer;
    ManualTimerFactory timers;

private:
    class Recorder : public RecordingShopAnalytics {
    public:
        explicit Recorder(SoftCurrencyTestCredit& owner) : owner_(owner) {}
        void LogVirtualTransaction(const std::optional<std::string>& id, const std::optional<std::string>& credit,
                                   double current, double delta, const std::optional<std::string>& source) override {
            RecordingShopAnalytics::LogVirtualTransaction(id, credit, current, delta, source);
            // An absent credit is unequal to the name and is skipped; an absent source is unequal
            // to SetReason, so that change is kept, with "null" as its reason. The cast drops a
            // fraction of the delta, so -2.5 is kept as -2.
            if (credit == std::string(CreditsNames::SoftCurrency) && source != std::string(SetReason))
                owner_.Transactions.push_back({static_cast<int>(delta), source.value_or("null")});
        }

    private:
        SoftCurrencyTestCredit& owner_;
    };

public:
    std::shared_ptr<Recorder> analytics;
    std::shared_ptr<CreditManager> store;
    BalanceProxy Balance{*this};
    std::vector<Transaction> Transactions;
};

}  // namespace Quintara::Economy::Testing
