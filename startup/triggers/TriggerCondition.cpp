/*
 * Holds what conditions share: comparing progress with a target, mirroring both in a stored row,
 * and taking the target from remote JSON. Setup must come first for changes to reach a store,
 * since it supplies store_ and fills dao. Later changes pass through PersistCondition, which
 * rewrites the row from the fields.
 */
#include "startup/triggers/TriggerCondition.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Quintara::GameTriggers {

void TriggerCondition::SetTargetProgress(int value) {
    targetProgress = value;
    PersistCondition();
}

void TriggerCondition::Setup(std::shared_ptr<TriggerConditionStore> store, const RemoteValueReader& remote) {
    store_ = std::move(store);
    // With no store the lookup counts as a miss, so dao starts from the values already in the
    // fields. A row that is found goes into dao, from which TrackedCondition then restores its
    // counter.
    auto row = store_ ? store_->Find(Id) : std::nullopt;
    if (row) {
        dao = *row;
    } else {
        dao = TriggerConditionRow{Id, currentProgress, targetProgress};
        if (store_) store_->Persist(dao);
    }
    // The remote target is not written to the row here; the next change writes it.
    if (targetProgressUsesRemoteConfig) targetProgress = GetFromRemoteConfig(remote);
}

void TriggerCondition::Setup(std::shared_ptr<TriggerConditionStore> store, TriggerConditionRow conditionDAO,
                             const RemoteValueReader& remote) {
    // The given row is taken as it is: the store is neither searched nor written here, only kept
    // for later changes.
    store_ = std::move(store);
    dao = std::move(conditionDAO);
    currentProgress = dao.currentProgress;
    targetProgress = dao.targetProgress;
    if (targetProgressUsesRemoteConfig) targetProgress = GetFromRemoteConfig(remote);
}

bool TriggerCondition::IsConditionMet() const {
    // The virtual getter lets computed conditions supply their live value instead of the
    // currentProgress field.
    const int current = CurrentProgress();
    const int target = TargetProgress();
    switch (Condition) {
        case ConditionType::Equals:
            return current == target;
        case ConditionType::LessThan:
            return current < target;
        case ConditionType::LessOrEquals:
            return current <= target;
        case ConditionType::GreaterThan:
            return current > target;
        case ConditionType::GreaterOrEquals:
            return current >= target;
        case ConditionType::Different:
            return current != target;
        case ConditionType::MultipleOf:
            // Target 5 accepts 0, 5 and 10 but not 7. Target 0 is handled apart because % by zero
            // is undefined; only a current progress of 0 meets it.
            return target == 0 ? current == 0 : current % target == 0;
    }
    return false;
}

void TriggerCondition::PersistCondition() {
    dao.Id = Id;
    dao.currentProgress = currentProgress;
    dao.targetProgress = targetProgress;
    // Without a store the change stays in memory, in the fields and dao.
    if (store_) store_->Persist(dao);
}

int TriggerCondition::GetFromRemoteConfig(const RemoteValueReader& remote) const {
    std::optional<std::string> text = remote ? remote(targetProgressRemoteConfigId) : std::nullopt;
    // An empty reader and a missing value end alike: the exception leaves Setup and fails the
    // bundle load that called it.
    if (!text) {
        throw std::runtime_error("Condition " + Id + ": no remote value under " + targetProgressRemoteConfigId);
    }
    return GetValueFromJson(*text, targetProgressRemoteConfigPath);
}

int TriggerCondition::GetValueFromJson(const std::string& json, const std::string& path) {
    // The false argument turns off parse exceptions; bad text yields a discarded value, checked
    // next.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) throw std::runtime_error("Remote value is not JSON");
    const nlohmann::json* node = &root;
    std::size_t start = 0;
    // Walks one member per piece. For "a/b" on {"a":{"b":7}}, start goes 0, 2, 4 and the node ends
    // at 7. An empty path selects the root, and a trailing slash asks for a member with an empty
    // name.
    while (!path.empty() && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, end - start);
        if (!node->is_object() || !node->contains(piece)) {
            throw std::runtime_error("Remote value has no member " + piece + " on the path " + path);
        }
        node = &(*node)[piece];
        start = end + 1;
    }
    if (node->is_number_integer()) {
        // Read wider than int so that 3000000000 is rejected by the range check instead of being
        // narrowed.
        const auto value = node->get<long long>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw std::runtime_error("Remote value at " + path + " is out of range");
        return static_cast<int>(value);
    }
    // A text node holds the number as decimal digits.
    const std::string text = node->is_string() ? node->get<std::string>() : node->dump();
    int value = 0;
    // The whole text must be consumed: "12" gives 12, while "12.5" stops at the point and is
    // rejected, as is a JSON number 7.0, which is dumped as "7.0".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::runtime_error("Remote value at " + path + " is not an integer: " + text);
    return value;
}

}  // namespace Quintara::GameTriggers
