#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include "framework/errors/ArgumentNullException.h"
#include "persistence/json/KVJson.h"

namespace Quintara::Persistence {

// The framework's JSON codec and its store of whole objects by key. The typed operations sit on
// two storage primitives so that a store can be replaced in tests.
class IKVObjectSerializer {
public:
    virtual ~IKVObjectSerializer() = default;

    // Compact JSON in the stored form (see JsonWriter and KVJson.h).
    template <class T>
    std::string SerializeToJson(const T& objectToSerialize) const {
        JsonWriter writer;
        WriteJson(writer, objectToSerialize);
        return writer.Take();
    }
    // Reads the first JSON value of json (text after it is ignored) as T. Throws JsonParseError
    // for text that is not JSON and JsonConversionError for a value that does not fit T.
    template <class T>
    T DeserializeFromJson(std::string_view json) const {
        const JsonValue value = JsonValue::Parse(json);
        T result{};
        ReadJson(value, result);
        return result;
    }
    // Stores the object's JSON under key (insert or replace). A null pointer-like object is
    // refused: the error "Object to serialize cannot be null." is logged and thrown.
    template <class T>
    void SerializeAndSave(const std::string& key, const T& objectToSerialize) {
        if constexpr (std::is_pointer_v<T> || JsonDetail::IsSharedPtr<T>::value || JsonDetail::IsOptional<T>::value) {
            if (!objectToSerialize) {
                LogNullObject();
                throw KVKit::ArgumentNullException("objectToSerialize");
            }
            SaveJson(key, SerializeToJson(*objectToSerialize));
        } else {
            SaveJson(key, SerializeToJson(objectToSerialize));
        }
    }
    // The object stored under key; a fresh T when there is none, when the stored text is "null",
    // or when the stored text cannot be read as T or the read fails (those are logged).
    template <class T>
    T LoadAndDeserialize(const std::string& key) {
        try {
            std::optional<std::string> data = LoadJson(key);
            if (!data || *data == "null") return T{};
            return DeserializeFromJson<T>(*data);
        } catch (const std::exception& e) {
            LogUnreadable(key, e.what());
            return T{};
        }
    }

    virtual void SaveJson(const std::string& key, const std::string& json) = 0;
    virtual std::optional<std::string> LoadJson(const std::string& key) = 0;

protected:
    virtual void LogNullObject() = 0;
    virtual void LogUnreadable(const std::string& key, const std::string& error) = 0;
};

}  // namespace Quintara::Persistence
