// Reads arbitrary text with the object serializer's reader into several stored shapes. Reading
// may fail with the reader's errors, but must never crash; what it reads must write back to a
// text that reads to the same text again.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "persistence/json/IKVObjectSerializer.h"

namespace {

// The fields take the reader through different kinds of value in one object: text, integers, a
// fraction, a flag, a date and nested containers. The first key is spelled "name" while the member
// is Name; the other keys match their members exactly, and the first seed relies on these
// spellings.
struct Record {
    std::string Name;
    int Count = 0;
    int64_t Big = 0;
    double Ratio = 0;
    bool Flag = false;
    KVKit::DateTime When;
    std::vector<std::string> Tags;
    std::map<std::string, int> Credits;
    // Optional around a list, so an absent value and an empty list are different states that both
    // have to survive the round trip.
    std::optional<std::vector<double>> Values;
    static auto JsonMembers() {
        return std::make_tuple(Quintara::Persistence::JsonField("name", &Record::Name),
                               Quintara::Persistence::JsonField("Count", &Record::Count),
                               Quintara::Persistence::JsonField("Big", &Record::Big),
                               Quintara::Persistence::JsonField("Ratio", &Record::Ratio),
                               Quintara::Persistence::JsonField("Flag", &Record::Flag),
                               Quintara::Persistence::JsonField("When", &Record::When),
                               Quintara::Persistence::JsonField("Tags", &Record::Tags),
                               Quintara::Persistence::JsonField("Credits", &Record::Credits),
                               Quintara::Persistence::JsonField("Values", &Record::Values));
    }
};

// The serializer's codec without a store behind it.
class Codec : public Quintara::Persistence::IKVObjectSerializer {
public:
    void SaveJson(const std::string&, const std::string&) override {}
    // Check calls only the two text conversions, so nothing has to be found here.
    std::optional<std::string> LoadJson(const std::string&) override { return std::nullopt; }

protected:
    void LogNullObject() override {}
    void LogUnreadable(const std::string&, const std::string&) override {}
};

// Compares two written texts instead of two values, so T needs no equality operator. The first
// text may differ from the input, for example in spacing or key order; only the reader's and
// writer's own form has to be stable.
template <class T>
void Check(const Codec& codec, std::string_view text) {
    T value{};
    try {
        value = codec.DeserializeFromJson<T>(text);
    } catch (const std::exception&) {
        // A refusal ends the check for this shape alone; the caller goes on with the next one.
        return;
    }
    const std::string first = codec.SerializeToJson(value);
    // This read stands outside the try on purpose: if the reader refuses the serializer's own
    // output, the exception escapes and the fuzzer stops on it.
    const std::string second = codec.SerializeToJson(codec.DeserializeFromJson<T>(first));
    if (first != second) std::abort();
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
    return {
        R"({"name":"Ann","Count":3,"Big":9007199254740993,"Ratio":0.1,"Flag":true,"When":"2020-07-31T10:00:00.5Z","Tags":["a","\u00e9"],"Credits":{"gold":5},"Values":[1.5,2]})",
        R"("2020-07-31T12:00:00+02:00")",
        "[1,2,3]",
        "true",
        "42 trailing",
        R"("\ud83d\ude00")",
        "null",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Codec codec;
    // The same text goes through each shape, because a text one shape refuses may be valid for
    // another: "[1,2,3]" suits the vector of int but not the bool.
    Check<Record>(codec, text);
    Check<std::vector<int>>(codec, text);
    Check<std::map<std::string, KVKit::DateTime>>(codec, text);
    Check<std::string>(codec, text);
    Check<bool>(codec, text);
    Check<double>(codec, text);
    Check<int64_t>(codec, text);
    return 0;
}
