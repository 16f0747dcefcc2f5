#pragma once
#include <optional>
#include <string>
#include <vector>

#include "persistence/json/KVJson.h"
#include "persistence/prefs/KVUserPrefs.h"

namespace Quintara::Persistence {

// Typed key-value preferences: each value is kept as its JSON text with its type's full name.
// The typed operations sit on the virtual primitives below.
class IPlayerPrefs {
public:
    virtual ~IPlayerPrefs() = default;

    template <class T>
    void Set(const std::string& id, const T& objValue) {
        JsonWriter writer;
        WriteJson(writer, objValue);
        SetRow(id, writer.Take(), TypeFullName<T>());
    }
    // The stored value read as T (a stored integer reads as a flag: 0 false, else true), or
    // defaultValue when the key is absent or its text cannot be read as T (that is logged).
    template <class T>
    T Get(const std::string& id, const T& defaultValue) {
        T value{};
        return Read(id, value) ? value : defaultValue;
    }
    // False with T's zero value when the key is absent or unreadable.
    template <class T>
    bool TryGet(const std::string& id, T& value) {
        value = T{};
        T read{};
        if (!Read(id, read)) return false;
        value = std::move(read);
        return true;
    }

    virtual void DeleteValue(const std::string& id) = 0;
    virtual bool HasKey(const std::string& id) = 0;
    virtual std::vector<KVUserPrefs> GetAllUserPrefs() = 0;

    virtual void SetRow(const std::string& id, const std::string& json, const std::string& typeName) = 0;
    virtual std::optional<std::string> GetData(const std::string& id) = 0;

protected:
    virtual void LogUnreadable(const std::string& id, const std::string& error) = 0;

private:
    template <class T>
    bool Read(const std::string& id, T& value) {
        std::optional<std::string> data;
        try {
            data = GetData(id);
        } catch (const std::exception& e) {
            LogUnreadable(id, e.what());
            return false;
        }
        if (!data) return false;
        try {
            ReadJson(JsonValue::Parse(*data), value);
            return true;
        } catch (const std::exception& e) {
            LogUnreadable(id, e.what());
            return false;
        }
    }
};

}  // namespace Quintara::Persistence
