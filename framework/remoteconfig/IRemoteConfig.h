#pragma once
#include <optional>
#include <string>
#include <typeinfo>

#include "framework/util/Event.h"

namespace KVKit {

// Turns the JSON text of a configuration record into a T. The framework only declares it: the
// folder that owns the object serializer specialises it for its serializable records, and a
// record may specialise it itself. Read returns nothing when the text does not describe a T.
template <class T>
struct RemoteConfigRecordReader;

// The failed assertion "Cant get key {0} on {1} type!" with the full type name.
void LogMissingRemoteConfigRecord(const std::string& key, const std::type_info& type);

// Typed configuration records read by key. Each key's value is JSON text: the remote value merged
// onto the built-in default, or the default alone when no remote value exists.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    Event<> FinishedInitialization;

    // The record of type T under the key, or nothing (with a failed assertion in the log) when the
    // key has no text or the text does not describe a T. Never throws.
    template <class T>
    std::optional<T> GetValue(const std::string& key) {
        const std::string text = GetValue(key);
        std::optional<T> result;
        if (!text.empty()) {
            try {
                result = RemoteConfigRecordReader<T>::Read(text);
            } catch (const std::exception&) {
                result.reset();
            }
        }
        if (!result) LogMissingRemoteConfigRecord(key, typeid(T));
        return result;
    }

    // The effective JSON text of the key; empty when it has none.
    virtual std::string GetValue(const std::string& key) = 0;
    // The remotely fetched text of the key; empty when nothing was fetched.
    virtual std::string GetRemoteValue(const std::string& key) = 0;
};

}  // namespace KVKit
