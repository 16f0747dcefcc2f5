#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "startup/triggers/ConditionType.h"
#include "startup/triggers/TriggerConditionStore.h"

namespace Quintara::GameTriggers {

// Reads the text value of a remote-configuration key; nothing when the key is unknown.
using RemoteValueReader = std::function<std::optional<std::string>(const std::string& key)>;

// A designer-made condition: a current progress compared with a target progress. Its progress
// is written to its stored row whenever it changes.
class TriggerCondition {
public:
    virtual ~TriggerCondition() = default;

    std::string Id;
    ConditionType Condition = ConditionType::Equals;
    TriggerConditionRow dao;
    int currentProgress = 0;  // start value, for conditions that keep their own progress
    int targetProgress = 0;
    std::string targetProgressRemoteConfigPath;  // object keys separated by "/"
    std::string targetProgressRemoteConfigId;
    bool targetProgressUsesRemoteConfig = false;

    virtual int CurrentProgress() const = 0;
    virtual void SetCurrentProgress(int value) = 0;
    virtual int TargetProgress() const { return targetProgress; }
    // Stores the value and writes the row.
    virtual void SetTargetProgress(int value);
    // Finds the stored row (making one from the start values when there is none), then takes the
    // remote target when asked to. Throws when the remote target cannot be read.
    virtual void Setup(std::shared_ptr<TriggerConditionStore> store, const RemoteValueReader& remote);
    // Takes both progress values from the given row, then the remote target when asked to.
    void Setup(std::shared_ptr<TriggerConditionStore> store, TriggerConditionRow conditionDAO,
               const RemoteValueReader& remote);

    bool IsConditionMet() const;
    void PersistCondition();
    int GetFromRemoteConfig(const RemoteValueReader& remote) const;
    // Steps from the root of the JSON text into the member named by each piece of the path and
    // reads the node reached as a decimal integer; throws std::runtime_error when it cannot.
    static int GetValueFromJson(const std::string& json, const std::string& path);

protected:
    std::shared_ptr<TriggerConditionStore> store_;
};

}  // namespace Quintara::GameTriggers
