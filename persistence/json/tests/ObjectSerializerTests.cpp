/*
 * Checks the exact text the serializer writes, the conversions it accepts when reading, and the
 * storing of objects by key. Small sample types supply a named enum, a nested class and a class
 * with a broad mix of members. The text tests set up no database, while the store tests use a
 * fixture that installs one in a temporary folder for each test. Expected texts are compared
 * whole, so a change in escaping, member order or number form shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/files/KVObjectToDisk.h"
#include "persistence/json/KVObjectSerializer.h"
#include "persistence/sql/LibraryDatabase.h"

namespace SerializerSample {

// The numbers matter: reading 1 must give Bold, and a fresh, zeroed value must equal Calm.
enum class Mood { Calm = 0, Bold = 1, Sly = 2 };

// An empty title and level 0 are what the load tests look for when they expect a fresh object.
struct Badge {
    std::string Title;
    int Level = 0;
    static auto JsonMembers() {
        return std::make_tuple(Quintara::Persistence::JsonField("Title", &Badge::Title),
                               Quintara::Persistence::JsonField("Level", &Badge::Level));
    }
};

struct Profile {
    std::string Name;
    Mood Feeling = Mood::Calm;
    std::vector<int> Scores;
    std::map<std::string, bool> Flags;
    std::optional<Badge> Best;
    KVKit::DateTime Joined;
    double Ratio = 0;
    int hiddenCount = 0;  // not listed: never serialized
    static auto JsonMembers() {
        // The JSON name is "name" while the member is Name, so the test can tell which of the two
        // is written.
        return std::make_tuple(Quintara::Persistence::JsonField("name", &Profile::Name),
                               Quintara::Persistence::JsonField("Feeling", &Profile::Feeling),
                               Quintara::Persistence::JsonField("Scores", &Profile::Scores),
                               Quintara::Persistence::JsonField("Flags", &Profile::Flags),
                               Quintara::Persistence::JsonField("Best", &Profile::Best),
                               Quintara::Persistence::JsonField("Joined", &Profile::Joined),
                               Quintara::Persistence::JsonField("Ratio", &Profile::Ratio));
    }
};

}  // namespace SerializerSample

// Has to stand before the first test that serializes a Mood; otherwise the general template would
// already be in use for it.
template <>
struct Quintara::Persistence::EnumNames<SerializerSample::Mood> {
    static constexpr const char* FullName = "SerializerSample.Mood";
    static constexpr std::pair<SerializerSample::Mood, const char*> Names[] = {{SerializerSample::Mood::Calm, "Calm"},
                                                                               {SerializerSample::Mood::Bold, "Bold"},
                                                                               {SerializerSample::Mood::Sly, "Sly"}};
};

namespace Quintara::Persistence {
namespace {

using SerializerSample::Badge;
using SerializerSample::Mood;
using SerializerSample::Profile;

// Const is enough because the text conversions are const members; only the saving and loading
// tests take a mutable reference.
const KVObjectSerializer& S() { return KVObjectSerializer::Instance(); }

// -9007199254740993 is one below -2^53, which a double cannot hold, so that case fails if integers
// ever pass through one. The 0.1f case likewise fails if floats are widened before printing.
TEST(ObjectSerializerText, ScalarsAndTextAreWrittenInTheStoredForm) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // The slash stays as it is, while 0x01 and 0x7F need the long escape. In the dates, 5000000
    // ticks are half a second and print as .5 without trailing zeros, and a single tick prints as
    // .0000001. Offsets are in minutes, so -210 becomes -03:30.
    const std::vector<Case> cases = {
        {S().SerializeToJson(true), "true"},
        {S().SerializeToJson(42), "42"},
        {S().SerializeToJson(int64_t{-9007199254740993}), "-9007199254740993"},
        {S().SerializeToJson(std::string("abc")), "\"abc\""},
        {S().SerializeToJson(std::string("q\"b\\s/\b\t\n\f\r\x01\x7f")), R"("q\"b\\s/\b\t\n\f\r\u0001\u007F")"},
        {S().SerializeToJson(std::string("\xc3\xa9\xe2\x9c\x93\xf0\x9f\x98\x80")), R"("\u00E9\u2713\uD83D\uDE00")"},
        {S().SerializeToJson(std::string("bad\xff")), R"("bad\uFFFD")"},
        {S().SerializeToJson(0.1), "0.1"},
        {S().SerializeToJson(1.0 / 3), "0.3333333333333333"},
        {S().SerializeToJson(2.5f), "2.5"},
        {S().SerializeToJson(0.1f), "0.1"},
        {S().SerializeToJson(-0.0), "-0.0"},
        {S().SerializeToJson(1e21), "1e+21"},
        {S().SerializeToJson(Mood::Sly), "\"Sly\""},
        {S().SerializeToJson(std::chrono::seconds(90)), "900000000"},
        {S().SerializeToJson(KVKit::DateTime{2020, 7, 31, 10, 0, 0, 0, KVKit::DateTimeKind::Utc}),
         "\"2020-07-31T10:00:00Z\""},
        {S().SerializeToJson(KVKit::DateTime{2020, 7, 31, 10, 0, 0, 5000000, KVKit::DateTimeKind::Utc}),
         "\"2020-07-31T10:00:00.5Z\""},
        {S().SerializeToJson(KVKit::DateTime{2020, 7, 31, 10, 0, 0, 1, KVKit::DateTimeKind::Unspecified}),
         "\"2020-07-31T10:00:00.0000001\""},
        {S().SerializeToJson(KVKit::DateTime{}), "\"0001-01-01T00:00:00\""},
        {S().SerializeToJson(KVKit::DateTime{2020, 7, 31, 12, 0, 0, 0, KVKit::DateTimeKind::Local, 120}),
         "\"2020-07-31T12:00:00+02:00\""},
        {S().SerializeToJson(KVKit::DateTime{2020, 7, 31, 12, 0, 0, 0, KVKit::DateTimeKind::Local, -210}),
         "\"2020-07-31T12:00:00-03:30\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(ObjectSerializerText, ObjectsKeepMemberOrderAndGivenNames) {
    Profile p;
    p.Name = "Ann";
    p.Feeling = Mood::Bold;
    p.Scores = {3, 1};
    // Listed as b, a on purpose: the map sorts its keys, so the text must show a first.
    p.Flags = {{"b", false}, {"a", true}};
    p.Best = Badge{"Top", 2};
    p.Joined = KVKit::DateTime{2021, 1, 2, 3, 4, 5, 0, KVKit::DateTimeKind::Utc};
    p.Ratio = 1.5;
    // Set to a value other than the default, so that the 0 expected after reading proves it never
    // reached the text.
    p.hiddenCount = 9;
    const std::string json = S().SerializeToJson(p);
    EXPECT_EQ(
        json,
        R"({"name":"Ann","Feeling":"Bold","Scores":[3,1],"Flags":{"a":true,"b":false},"Best":{"Title":"Top","Level":2},"Joined":"2021-01-02T03:04:05Z","Ratio":1.5})");

    const Profile back = S().DeserializeFromJson<Profile>(json);
    EXPECT_EQ(back.Name, "Ann");
    EXPECT_EQ(back.Feeling, Mood::Bold);
    EXPECT_EQ(back.Scores, (std::vector<int>{3, 1}));
    EXPECT_EQ(back.Flags.at("a"), true);
    ASSERT_TRUE(back.Best);
    EXPECT_EQ(back.Best->Level, 2);
    // The trailing Z has to bring back the UTC kind, not just the same clock time.
    EXPECT_EQ(back.Joined.Kind, KVKit::DateTimeKind::Utc);
    EXPECT_EQ(back.hiddenCount, 0);

    // An empty optional is written as null and not left out, and a zero double is written as a
    // plain 0, without a fraction.
    Profile empty;
    EXPECT_EQ(
        S().SerializeToJson(empty),
        R"({"name":"","Feeling":"Calm","Scores":[],"Flags":{},"Best":null,"Joined":"0001-01-01T00:00:00","Ratio":0})");
}

TEST(ObjectSerializerText, ReadingConvertsLikeTheStoredDataNeeds) {
    EXPECT_TRUE(S().DeserializeFromJson<bool>("1"));
    EXPECT_FALSE(S().DeserializeFromJson<bool>("0"));
    EXPECT_EQ(S().DeserializeFromJson<int64_t>("5"), 5);
    // Parsing stops after the first value, so the open brace at the end is no error.
    EXPECT_EQ(S().DeserializeFromJson<int>("7 trailing text is ignored {"), 7);
    EXPECT_EQ(S().DeserializeFromJson<Mood>("\"Sly\""), Mood::Sly);
    EXPECT_EQ(S().DeserializeFromJson<Mood>("1"), Mood::Bold);
    EXPECT_EQ(S().DeserializeFromJson<int>("null"), 0);
    // Compares the sign bit because -0.0 == 0.0 is true and would hide a lost sign.
    EXPECT_TRUE(std::signbit(S().DeserializeFromJson<double>(S().SerializeToJson(-0.0))));
    // 15000000 ticks of 100 nanoseconds are 1.5 seconds.
    EXPECT_EQ(S().DeserializeFromJson<std::chrono::milliseconds>("15000000"), std::chrono::milliseconds(1500));
    // Lower-case hex digits are read as well, although the writer uses upper case. The two escapes
    // of the pair must join into one four-byte character.
    EXPECT_EQ(S().DeserializeFromJson<std::string>(R"("\u00e9\ud83d\ude00")"), "\xc3\xa9\xf0\x9f\x98\x80");

    struct DateCase {
        const char* json;
        KVKit::DateTimeKind kind;
        int offset;
        int ticks;
    };
    // The second case has blanks around the date and a space in place of the T. Its .25 is 2500000
    // ticks and +01:30 is 90 minutes; the hour stays 10 in each case, as the time is not shifted
    // to UTC.
    for (const auto& c : {DateCase{R"("2020-07-31T10:00:00Z")", KVKit::DateTimeKind::Utc, 0, 0},
                          DateCase{R"(" 2020-07-31 10:00:00.25+01:30 ")", KVKit::DateTimeKind::Local, 90, 2500000},
                          DateCase{R"("2020-07-31T10:00:00")", KVKit::DateTimeKind::Unspecified, 0, 0}}) {
        const KVKit::DateTime d = S().DeserializeFromJson<KVKit::DateTime>(c.json);
        EXPECT_EQ(d.Kind, c.kind) << c.json;
        EXPECT_EQ(d.OffsetMinutes, c.offset) << c.json;
        EXPECT_EQ(d.Ticks, c.ticks) << c.json;
        EXPECT_EQ(d.Hour, 10) << c.json;
    }

    EXPECT_THROW(S().DeserializeFromJson<int>("\"abc\""), JsonConversionError);
    // Above 2147483647, the largest int, so it must throw and not wrap to a negative number.
    EXPECT_THROW(S().DeserializeFromJson<int>("3000000000"), JsonConversionError);
    EXPECT_THROW(S().DeserializeFromJson<Mood>("\"Angry\""), JsonConversionError);
    // Well formed, but February 2020 had only 29 days.
    EXPECT_THROW(S().DeserializeFromJson<KVKit::DateTime>("\"2020-02-30T00:00:00\""), JsonConversionError);
    EXPECT_THROW(S().DeserializeFromJson<Profile>("[1]"), JsonConversionError);
    // Text that is not JSON raises a different type from JSON that does not fit the target, so
    // callers can tell them apart.
    EXPECT_THROW(S().DeserializeFromJson<int>("not json"), JsonParseError);
    // The depth limit must stop this input early, before recursion could use up the stack.
    EXPECT_THROW(S().DeserializeFromJson<std::vector<int>>(std::string(100000, '[')), JsonParseError);
}

// Gives each test a database file of its own, so no rows carry over from one test to the next.
class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>((dir_ / "KVDatabase.db").string()));
    }
    // Runs before dir_ is destroyed, so the shared instance is dropped while the folder still
    // exists.
    void TearDown() override { LibraryDatabase::SetInstance(nullptr); }
    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
};

TEST_F(ObjectStoreTest, SavesAndLoadsWholeObjectsByKey) {
    auto& serializer = KVObjectSerializer::Instance();
    Badge badge{"Gold", 3};
    serializer.SerializeAndSave("badge", badge);
    // Reads the row directly, so the stored text is checked without relying on the reading code.
    auto row = LibraryDatabase::Instance()->LoadById<KVObjectToDisk>("badge");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->data, R"({"Title":"Gold","Level":3})");
    EXPECT_EQ(serializer.LoadAndDeserialize<Badge>("badge").Title, "Gold");

    // Saving under a key already in use must replace the row, which the table size of 1 confirms.
    serializer.SerializeAndSave("badge", Badge{"Silver", 1});
    EXPECT_EQ(LibraryDatabase::Instance()->GetTable<KVObjectToDisk>().size(), 1u);
    EXPECT_EQ(serializer.LoadAndDeserialize<Badge>("badge").Title, "Silver");

    // A null pointer must do both: throw to the caller and leave a line in the log.
    std::shared_ptr<Badge> none;
    EXPECT_THROW(serializer.SerializeAndSave("nothing", none), KVKit::ArgumentNullException);
    EXPECT_TRUE(log_.Contains("Object to serialize cannot be null."));
}

TEST_F(ObjectStoreTest, MissingNullAndUnreadableRowsLoadAsFreshValues) {
    auto& serializer = KVObjectSerializer::Instance();
    EXPECT_EQ(serializer.LoadAndDeserialize<Badge>("never").Level, 0);
    EXPECT_EQ(serializer.LoadAndDeserialize<Mood>("never"), Mood::Calm);
    // The extra parentheses keep the comma in the map type from splitting the macro's arguments.
    EXPECT_TRUE((serializer.LoadAndDeserialize<std::map<std::string, int>>("never").empty()));

    // The row exists and holds valid JSON, but null leaves the new Badge at its defaults.
    LibraryDatabase::Instance()->InsertData(KVObjectToDisk{"nulled", "null"});
    EXPECT_EQ(serializer.LoadAndDeserialize<Badge>("nulled").Title, "");

    // The text breaks off after the colon. Loading must not throw: the caller gets a fresh value
    // and the log names the key.
    LibraryDatabase::Instance()->InsertData(KVObjectToDisk{"broken", "{\"Title\":"});
    EXPECT_EQ(serializer.LoadAndDeserialize<Badge>("broken").Title, "");
    EXPECT_TRUE(log_.Contains("Stored object 'broken' cannot be read"));
}

// A stored object nested deeper than the game reads is an unreadable row: a fresh value and one
// line, whatever its depth; 256 levels are still read.
TEST_F(ObjectStoreTest, ARowNestedTooDeepLoadsAsAFreshValueWithOneLine) {
    auto& serializer = KVObjectSerializer::Instance();
    // A depth of 2 gives [[]].
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    for (const std::size_t depth : {300u, 70000u}) {
        SCOPED_TRACE(depth);
        // Without this the second pass would also count the line logged by the first.
        log_.Clear();
        // The title stands before the deep part, so the empty title expected below shows that
        // nothing is kept from a text that fails later on.
        LibraryDatabase::Instance()->InsertData(
            KVObjectToDisk{"deep", "{\"Title\":\"Gold\",\"x\":" + nested(depth) + "}"});
        EXPECT_EQ(serializer.LoadAndDeserialize<Badge>("deep").Title, "");
        EXPECT_EQ(log_.Count("Stored object 'deep' cannot be read: nested deeper than 256 levels"), 1);
    }
    // The limit from both sides: the outermost array counts as the first level, so 256 brackets
    // pass and one more is refused.
    EXPECT_NO_THROW(JsonValue::Parse(nested(256)));
    EXPECT_THROW(JsonValue::Parse(nested(257)), JsonParseError);
}

}  // namespace
}  // namespace Quintara::Persistence
