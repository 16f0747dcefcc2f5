/*
 * Checks the local side of the log: what the history keeps, how filters, template and colours
 * shape its display, and how messages pass between the framework and the engine's log in both
 * directions. Later tests cover the logging helpers in Extensions and KVDebug, the debug
 * configuration asset and the non-fatal error reports. Most tests log something and then look at
 * the stored records, the display lines or the captured console. The log and its configuration are
 * static, so cases that change settings must reset them or allow for what came before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/BuildConfig.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/FormatException.h"
#include "framework/log/DebugLogConfig.h"
#include "framework/log/KVDebug.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"
#include "framework/testsupport/LogFixture.h"
#include "framework/util/Extensions.h"

using namespace KVKit;

namespace {

// An empty class will do, because the helpers take just the class name from it: records logged
// with a Probe have the source "Probe".
struct Probe {};
// The virtual destructor makes the class polymorphic. Without it nothing at run time could tell a
// Derived from a Base behind a Base pointer, which the source name test depends on.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

// Builds a record and then overwrites its time, so that whole display lines can be compared.
// 14:04:05 with 1230000 ticks is displayed as 02:04:05.123, ten thousand ticks making a
// millisecond.
KVKit::Log RecordAt(LogLevel level, SourceTypes type, std::string source, std::string message) {
    auto record = LogManagement::CreateLog(std::move(source), std::move(message), level, type);
    record.Time.Year = 2026;
    record.Time.Month = 5;
    record.Time.Day = 1;
    record.Time.Hour = 14;
    record.Time.Minute = 4;
    record.Time.Second = 5;
    record.Time.Ticks = 1230000;
    return record;
}

using LogHistory = LogFixture;

// The 1001 messages m0 to m1000 are one more than the history holds, so m0 is pushed out and m1
// becomes the oldest. The newest 200 of them are then m801 to m1000, still listed oldest first.
// Asking for 5000 lines is no error and returns the 1000 there are, while a negative count throws.
TEST_F(LogHistory, KeepsTheNewestRecordsUpToCapacity) {
    for (int i = 0; i < 1001; ++i) LogManagement::Log("Src", "m" + std::to_string(i), SourceTypes::Game);
    auto records = LogManagement::Records();
    ASSERT_EQ(records.size(), 1000u);
    EXPECT_EQ(records.front().Message, "m1");
    EXPECT_EQ(records.back().Message, "m1000");

    auto lines = LogManagement::GetLogHistory(200);
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_NE(lines.front().find("m801"), std::string::npos);
    EXPECT_NE(lines.back().find("m1000"), std::string::npos);
    EXPECT_EQ(LogManagement::GetLogHistory(5000).size(), 1000u);
    EXPECT_THROW(LogManagement::GetLogHistory(-1), ArgumentOutOfRangeException);
}

// Covers the state before anything has been logged: lines, records and count all come back empty
// or zero instead of failing.
TEST_F(LogHistory, NothingIsCreatedByReadingLines) {
    EXPECT_TRUE(LogManagement::GetLogHistory(10).empty());
    EXPECT_TRUE(LogManagement::Records().empty());
    EXPECT_EQ(LogManagement::GetLogHistoryCount(), 0);
}

// The first record has no colour of its own and takes the one of its level, #ff0000 for Error. The
// second is Info, but the colour set on the record wins over the level's.
TEST_F(LogHistory, DisplaysWithTemplateTwelveHourTimeAndLevelColour) {
    LogManagement::AddLog(RecordAt(LogLevel::Error, SourceTypes::Undefined, "KVApp", "boom"));
    auto colored = RecordAt(LogLevel::Info, SourceTypes::Game, "Board", "painted");
    colored.SetColor("#31ce3e");
    LogManagement::AddLog(colored);

    auto lines = LogManagement::GetLogHistory(10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<color=#ff0000>[02:04:05.123] [KVApp]: boom</color>\n");
    EXPECT_EQ(lines[1], "<color=#31ce3e>[02:04:05.123] [Board]: painted</color>\n");
}

// Filters are applied when the history is read, not when a record is stored. The same three
// records therefore serve every case, and a record hidden by one case can show up again in the
// next.
TEST_F(LogHistory, FiltersHideRecordsButKeepThem) {
    LogManagement::Log("A", "verbose", LogLevel::Verbose, SourceTypes::Game);
    LogManagement::Log("A", "warning", LogLevel::Warning, SourceTypes::Ads);
    LogManagement::Log("A", "error", LogLevel::Error, SourceTypes::Game);

    struct Case {
        const char* name;
        std::function<void()> configure;
        int shown;
    };
    // The records are Verbose/Game, Warning/Ads and Error/Game. Level Error leaves just the third,
    // the Ads filter just the second, and an empty filter lets nothing through. Adding All to a
    // filter that holds only Ads shows all three again, and taking Game out of Game and Ads leaves
    // the one Ads record.
    const std::vector<Case> cases{
        {"defaults", [] {}, 3},
        {"level Error", [] { LogConfig::SetLevelOfLog(LogLevel::Error); }, 1},
        {"empty filter", [] { LogConfig::CleanSrcTypeFilter(); }, 0},
        {"only Ads", [] { LogConfig::SetSourceTypeFilterFromArray({SourceTypes::Ads}); }, 1},
        {"Ads then All",
         [] {
             LogConfig::SetSourceTypeFilterFromArray({SourceTypes::Ads});
             LogConfig::AddSrcTypeToSourceTypeFilter({SourceTypes::All});
         },
         3},
        {"Game removed",
         [] {
             LogConfig::SetSourceTypeFilter({SourceTypes::Game, SourceTypes::Ads});
             LogConfig::RemoveSrcTypeToSourceTypeFilter({SourceTypes::Game});
         },
         1},
    };
    for (const auto& c : cases) {
        // The configuration is static, so without this reset each case would start from the filter
        // and level of the one before.
        LogConfig::ResetToDefaults();
        c.configure();
        EXPECT_EQ(LogManagement::GetLogHistoryCount(), c.shown) << c.name;
        EXPECT_EQ(static_cast<int>(LogManagement::GetLogHistory(10).size()), c.shown) << c.name;
        // The stored records stay at three whatever the filter shows.
        EXPECT_EQ(LogManagement::Records().size(), 3u) << c.name;
    }
}

// The setters report refusal by returning false and leave the old value in place: after the
// template without {1} and {2} is refused, the default is still there. Accepted templates may use
// the items in another order, as "{1} said {2} at {0}" does.
TEST_F(LogHistory, TemplateAndColourSettersRefuseUnfitInput) {
    EXPECT_FALSE(LogConfig::SetTemplate("{0} only"));
    EXPECT_EQ(LogConfig::Template, "[{0}] [{1}]: {2}");
    EXPECT_TRUE(LogConfig::SetTemplate("{1} said {2} at {0}"));
    EXPECT_FALSE(LogConfig::SetNewLogColors(std::vector<std::string>{"#1", "#2", "#3", "#4"}));

    LogManagement::AddLog(RecordAt(LogLevel::Info, SourceTypes::Game, "S", "hi"));
    EXPECT_EQ(LogManagement::GetLogHistory(1).at(0), "<color=#A9A9A9>S said hi at 02:04:05.123</color>\n");

    // A template that passes the check but names a missing item falls back instead of throwing.
    EXPECT_TRUE(LogConfig::SetTemplate("{0}{1}{5}"));
    // It is the record stored before the template changed: lines are formatted at each read, so a
    // new template also applies to older records.
    EXPECT_EQ(LogManagement::GetLogHistory(1).at(0), "<color=#A9A9A9>[02:04:05.123] [S]: hi</color>\n");
}

// Neither source nor level text appears in the echo, and braces in the message are left as they
// are. The engine's log has fewer kinds than the framework has levels, so Verbose goes out as Log
// and Critical as Error.
TEST_F(LogHistory, EchoesTheMessageAloneToTheEngineConsole) {
    LogManagement::Log("A", "v {0}", LogLevel::Verbose, SourceTypes::Game);
    LogManagement::Log("A", "w", LogLevel::Warning, SourceTypes::Game);
    LogManagement::Log("A", "c", LogLevel::Critical, SourceTypes::Game);
    const auto echoed = console.Lines();
    ASSERT_EQ(echoed.size(), 3u);
    EXPECT_EQ(echoed[0], std::make_pair(Engine::LogType::Log, std::string("KVLogs:v {0}")));
    EXPECT_EQ(echoed[1], std::make_pair(Engine::LogType::Warning, std::string("KVLogs:w")));
    EXPECT_EQ(echoed[2], std::make_pair(Engine::LogType::Error, std::string("KVLogs:c")));
}

// Calls the handler directly, without connecting it to the engine. Both Error and Exception become
// level Error, since the framework has no level for exceptions here.
TEST_F(LogHistory, TakesEngineMessagesExceptItsOwnEcho) {
    struct Case {
        Engine::LogType type;
        LogLevel level;
    };
    for (auto c : {Case{Engine::LogType::Log, LogLevel::Info}, Case{Engine::LogType::Warning, LogLevel::Warning},
                   Case{Engine::LogType::Error, LogLevel::Error}, Case{Engine::LogType::Exception, LogLevel::Error}}) {
        LogManagement::LogHandler("engine says", "stack", static_cast<int>(c.type));
        auto record = LastRecord();
        EXPECT_EQ(record.Level, c.level);
        EXPECT_EQ(record.Source, "External");
        EXPECT_EQ(record.SourceType, SourceTypes::External);
    }
    auto before = LogManagement::Records().size();
    // The echo is recognised by "KVLogs:" even when other text stands before it.
    LogManagement::LogHandler("prefix KVLogs:loop", "", static_cast<int>(Engine::LogType::Log));
    EXPECT_EQ(LogManagement::Records().size(), before);
    // Messages taken from the engine are stored without being echoed. An echo would go back to the
    // log they came from and show them twice.
    EXPECT_TRUE(console.Empty());
}

// Follows one history through the whole connection, so the indexes and counts below build on each
// other: one warning, then two more engine messages, then one record of the framework's own.
TEST_F(LogHistory, ConnectedEngineLogArrivesOnceWithItsLevel) {
    KVDebug::RegisterLogHandler();
    KVDebug::RegisterLogHandler();  // a second start-up keeps the one connection
    ASSERT_TRUE(KVDebug::IsLogHandlerRegistered());

    Engine::Debug::LogWarning("disk low");
    auto records = LogManagement::Records();
    // Two records here would mean that the second registration had added a second connection.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Level, LogLevel::Warning);
    EXPECT_EQ(records[0].Source, "External");
    EXPECT_EQ(records[0].SourceType, SourceTypes::External);
    EXPECT_EQ(records[0].Message, "disk low");

    // The external level applies to plain engine messages: "plain" is now stored as Verbose, where
    // the default gives Info. The exception after it keeps level Error.
    LogConfig::SetExternalLogLevel(LogLevel::Verbose);
    Engine::Debug::Log("plain");
    Engine::Debug::LogException("thrown");
    EXPECT_EQ(LogManagement::Records().at(1).Level, LogLevel::Verbose);
    EXPECT_EQ(LogManagement::Records().at(2).Level, LogLevel::Error);

    // The framework's own records come back from the engine as their echo and are not stored again.
    LogManagement::LogError("Board", "broken", SourceTypes::Game);
    records = LogManagement::Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records.back().Source, "Board");
    EXPECT_EQ(console.Lines().back(), std::make_pair(Engine::LogType::Error, std::string("KVLogs:broken")));

    KVDebug::UnregisterLogHandler();
    EXPECT_FALSE(KVDebug::IsLogHandlerRegistered());
    Engine::Debug::LogError("after");
    EXPECT_EQ(LogManagement::Records().size(), 4u);
    KVDebug::UnregisterLogHandler();  // already disconnected: nothing happens
}

// Four threads each write 50 engine warnings and 50 framework records while the main thread keeps
// reading. The 400 records stay below the capacity of 1000, so nothing is pushed out and the
// totals must be exact.
TEST_F(LogHistory, ConnectedEngineLogTakesMessagesFromOtherThreads) {
    KVDebug::RegisterLogHandler();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                Engine::Debug::LogWarning("t" + std::to_string(t));
                LogManagement::Log("Worker", "own", SourceTypes::Game);  // echo must not come back
            }
        });
    for (int i = 0; i < 50; ++i) KVDebug::GetLogHistory(10);
    // The threads have to finish before the handler is disconnected, or warnings still to come
    // would be missing from the count.
    for (auto& thread : threads) thread.join();
    KVDebug::UnregisterLogHandler();

    int external = 0, own = 0;
    for (const auto& record : LogManagement::Records()) {
        if (record.SourceType == SourceTypes::External) ++external;
        if (record.Source == "Worker") ++own;
    }
    // 4 times 50. If the echoes of the workers' own records were taken as engine messages, this
    // would come to 400.
    EXPECT_EQ(external, 200);
    EXPECT_EQ(own, 200);
}

// Of the three messages just "on" reaches the shipper: "off" is logged before shipping is switched
// on, and the last one has source type Logs, which is held back so that a report about shipping
// cannot cause more shipping.
TEST_F(LogHistory, ShipsRemotelyOnlyWhenOnAndNeverItsOwnReports) {
    std::vector<std::string> shipped;
    LogManagement::SetRemoteShipper([&](const KVKit::Log& r, const std::string& guid) {
        EXPECT_FALSE(guid.empty());
        shipped.push_back(r.Message);
    });
    LogManagement::Log("A", "off", SourceTypes::Game);
    LogConfig::SetShouldSendLogToRemote(true);
    LogManagement::Log("A", "on", SourceTypes::Game);
    LogManagement::Log("Shipper", "intake failed", SourceTypes::Logs);
    EXPECT_EQ(shipped, std::vector<std::string>{"on"});
}

using LogExtensions = LogFixture;

// Goes through the overloads of the logging helpers and checks which level, source type and text
// each one stores. The risk lies in overload choice: a SourceTypes or KVStatusCode argument must
// be taken as such and not as a value for the placeholders.
TEST_F(LogExtensions, LevelsSourceTypesAndTexts) {
    Probe probe;
    struct Case {
        const char* name;
        std::function<void()> call;
        LogLevel level;
        SourceTypes type;
        const char* message;
    };
    // A text without parameters is stored as it is, braces included; with parameters it is
    // formatted, so {1:D2} turns 3 into 03. A status code puts "Error: <code>. " in front.
    // UNDEFINED differs by overload: without a source type it is written out like other codes,
    // with one it leaves just a leading space.
    const std::vector<Case> cases{
        {"Log plain braces kept", [&] { Extensions::Log(probe, "{not a placeholder}"); }, LogLevel::Verbose,
         SourceTypes::Undefined, "{not a placeholder}"},
        {"Log with parameters", [&] { Extensions::Log(probe, "a {0} b {1:D2}", "x", 3); }, LogLevel::Verbose,
         SourceTypes::Undefined, "a x b 03"},
        {"Log with source type", [&] { Extensions::Log(probe, "t {0}", SourceTypes::Game, 1); }, LogLevel::Verbose,
         SourceTypes::Game, "t 1"},
        {"LogInfo", [&] { Extensions::LogInfo(probe, "i", SourceTypes::Build); }, LogLevel::Info, SourceTypes::Build,
         "i"},
        {"LogWarning", [&] { Extensions::LogWarning(probe, "w {0}", 2.5); }, LogLevel::Warning, SourceTypes::Undefined,
         "w 2.5"},
        {"LogWarning with type", [&] { Extensions::LogWarning(probe, "w", SourceTypes::Ads); }, LogLevel::Warning,
         SourceTypes::Ads, "w"},
        {"LogError", [&] { Extensions::LogError(probe, "e {0}", "x"); }, LogLevel::Error, SourceTypes::Undefined,
         "e x"},
        {"LogError with code", [&] { Extensions::LogError(probe, "failed", KVStatusCode::FILE_NOT_FOUND); },
         LogLevel::Error, SourceTypes::Undefined, "Error: FILE_NOT_FOUND. failed"},
        {"LogError with UNDEFINED", [&] { Extensions::LogError(probe, "failed", KVStatusCode::UNDEFINED); },
         LogLevel::Error, SourceTypes::Undefined, "Error: UNDEFINED. failed"},
        {"LogError code and type",
         [&] { Extensions::LogError(probe, "x{0}", KVStatusCode::ERROR_NO_INTERNET, SourceTypes::Game, 1); },
         LogLevel::Error, SourceTypes::Game, "Error: ERROR_NO_INTERNET. x1"},
        {"LogError UNDEFINED and type",
         [&] { Extensions::LogError(probe, "x", KVStatusCode::UNDEFINED, SourceTypes::Game); }, LogLevel::Error,
         SourceTypes::Game, " x"},
        {"LogCritical", [&] { Extensions::LogCritical(probe, "c", KVStatusCode::ERROR_OPERATION, SourceTypes::Logs); },
         LogLevel::Critical, SourceTypes::Logs, "Error: ERROR_OPERATION. c"},
        {"LogColor not formatted", [&] { Extensions::LogColor(probe, "{0}", "#123456"); }, LogLevel::Verbose,
         SourceTypes::Undefined, "{0}"},
    };
    for (const auto& c : cases) {
        c.call();
        auto record = LastRecord();
        EXPECT_EQ(record.Level, c.level) << c.name;
        EXPECT_EQ(record.SourceType, c.type) << c.name;
        EXPECT_EQ(record.Message, c.message) << c.name;
        EXPECT_EQ(record.Source, "Probe") << c.name;
    }
    // The LogColor case comes last in the table, so the newest record is its own. A case added
    // after it would break this check.
    EXPECT_EQ(LastRecord().Color, "#123456");
}

// The source is taken from the object and not from the declared type: the pointer is a Base
// pointer, yet the record says "Derived". A shared_ptr is looked through in the same way, and a
// null of either kind throws.
TEST_F(LogExtensions, SourceIsTheDynamicClassAndNullIsRefused) {
    auto derived = std::make_shared<Derived>();
    const Base* base = derived.get();
    Extensions::Log(base, "via pointer");
    EXPECT_EQ(LastRecord().Source, "Derived");
    Extensions::Log(derived, "via shared_ptr");
    EXPECT_EQ(LastRecord().Source, "Derived");

    const Probe* none = nullptr;
    // Written out with try and catch because the exception itself is needed to check the parameter
    // name; FAIL covers the case that nothing is thrown.
    try {
        Extensions::Log(none, "x");
        FAIL() << "expected ArgumentNullException";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "logSource");
    }
    EXPECT_THROW(Extensions::LogError(std::shared_ptr<Probe>(), "x", KVStatusCode::OK), ArgumentNullException);
}

// {1} has no parameter to go with it, since just one is passed.
TEST_F(LogExtensions, BadFormatIsACatchableError) {
    Probe probe;
    EXPECT_THROW(Extensions::Log(probe, "{0} {1}", 1), FormatException);
}

// A failed Assert leaves a record of level Error and lets the caller go on; one that holds leaves
// no record at all. The facade has no object to name, hence the empty source.
TEST_F(LogExtensions, DebugFacadeLogsWithEmptySourceAndAssertNeverThrows) {
    KVDebug::Log("hello");
    EXPECT_EQ(LastRecord().Source, "");
    EXPECT_EQ(LastRecord().SourceType, SourceTypes::Undefined);
    EXPECT_NO_THROW(KVDebug::Assert(false, "bad state"));
    EXPECT_EQ(LastRecord().Level, LogLevel::Error);
    auto count = LogManagement::Records().size();
    KVDebug::Assert(true, "fine");
    EXPECT_EQ(LogManagement::Records().size(), count);
    KVDebug::ClearLogHistory();
    EXPECT_TRUE(LogManagement::Records().empty());
}

}  // namespace

namespace {

// Points the resource root at a fresh directory, so the configuration asset is missing unless a
// test writes it there.
class DebugLogConfigTest : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        Engine::Resources::SetRoot(dir.Path());
    }
    Engine::Testing::TempDir dir;
};

TEST_F(DebugLogConfigTest, MissingAssetWarnsAndUsesDefaults) {
    const auto& config = KVKit::DebugLogConfig::Get();
    EXPECT_FALSE(config.LogToDataDog);
    EXPECT_EQ(LastRecord().Level, KVKit::LogLevel::Warning);
    EXPECT_EQ(LastRecord().Message,
              "No DebugLog configs were set for this project. Read information at DebugLogConfig");
    ASSERT_FALSE(console.Empty());
    // The banner has no "KVLogs:" prefix and is not in the history, where the warning is still the
    // newest record: it was written to the console directly.
    EXPECT_EQ(console.Lines().back().second, "=====INITIALIZING DEBUG LOG CONFIG=======");
}

TEST_F(DebugLogConfigTest, AssetSwitchesRemoteShippingOnEveryGet) {
    std::ofstream(dir / "DebugLogConfig.json") << R"({"AnchorPosition":"BottomRight","LogToDataDog":true})";
    EXPECT_EQ(KVKit::DebugLogConfig::Get().AnchorPosition, KVKit::DebugUiPosition::BottomRight);
    EXPECT_TRUE(KVKit::LogConfig::ShouldSendToDatadog);
    // Cleared by hand between the two calls. That it is true again afterwards shows that Get
    // applies the asset's switch each time and not just on first load.
    KVKit::LogConfig::ShouldSendToDatadog = false;
    KVKit::DebugLogConfig::Get();
    EXPECT_TRUE(KVKit::LogConfig::ShouldSendToDatadog);
    // The framework's own log stays out of it: the line went straight to the console.
    EXPECT_TRUE(KVKit::LogManagement::Records().empty());
}

}  // namespace

namespace {

using KVDebugHandler = LogFixture;

// Just the error is passed to the recorder, not the warning. The frame of the logging helper is
// cut from its stack, so the report starts at Game::Real(), the place that logged.
TEST_F(KVDebugHandler, EngineErrorsBecomeNonFatalReportsWithoutLoggingFrames) {
    Engine::Testing::TempDir noResources;  // no build configuration: not a debug-log build
    Engine::Resources::SetRoot(noResources.Path());
    // Drops any build configuration read earlier, which would otherwise hide that the new root has
    // none.
    KVKit::BuildConfig::ResetCache();
    std::vector<std::string> reports;
    int refreshes = 0;
    KVKit::KVDebug::SetNonFatalRecorder([&](const KVKit::CustomStackException& e) { reports.push_back(e.ToString()); });
    KVKit::KVDebug::SetLogsRefresher([&] { ++refreshes; });
    KVKit::KVDebug::LogHandler("broken", "KVKit::Extensions::LogError(a)\nGame::Real()\n",
                               static_cast<int>(Engine::LogType::Error));
    KVKit::KVDebug::LogHandler("warned", "Game::Other()\n", static_cast<int>(Engine::LogType::Warning));
    // Both callbacks capture local variables by reference, so they must be taken out before the
    // test returns.
    KVKit::KVDebug::SetNonFatalRecorder(nullptr);
    KVKit::KVDebug::SetLogsRefresher(nullptr);
    Engine::Resources::SetRoot({});
    EXPECT_EQ(reports, std::vector<std::string>{"broken\nGame::Real()\n"});
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
