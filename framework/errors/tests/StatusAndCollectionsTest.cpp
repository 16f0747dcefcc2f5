/*
 * Checks the framework's error types, stack cutting, circular buffer, weighted draw and result
 * listener one by one, with no state shared between tests. The error classes also serve as the
 * expected failures of the other parts: bad buffer bounds, negative weights and missing callbacks
 * all surface as ArgumentException types.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/app/KVArguments.h"
#include "framework/async/ActionResultListener.h"
#include "framework/errors/CustomStackException.h"
#include "framework/errors/ErrorEventArgs.h"
#include "framework/errors/KVException.h"
#include "framework/errors/StackTraceSanitizer.h"
#include "framework/util/CircularBuffer.h"
#include "framework/util/WeightedRandom.h"

using namespace KVKit;

namespace {

TEST(KVExceptionTest, CarriesCodeMessageAndCause) {
    KVException plain("failed", KVStatusCode::FILE_NOT_FOUND);
    EXPECT_EQ(plain.ErrorCode(), KVStatusCode::FILE_NOT_FOUND);
    EXPECT_EQ(plain.Message(), "failed");
    EXPECT_EQ(plain.ToString(), "KVException (FILE_NOT_FOUND): failed");

    KVException wrapped("outer", KVStatusCode::ERROR_OPERATION, std::make_exception_ptr(std::runtime_error("inner")));
    // The cause is printed by its short type name: "std::" is dropped before "runtime_error".
    EXPECT_NE(wrapped.ToString().find("runtime_error: inner"), std::string::npos) << wrapped.ToString();
    EXPECT_EQ(ToString(static_cast<KVStatusCode>(9)), "9");
    EXPECT_EQ(ErrorEventArgs().StatusCode, KVStatusCode::UNDEFINED);
}

TEST(StackTraceSanitizerTest, CutsAfterTheDeepestLoggingFrame) {
    struct Case {
        const char* name;
        std::string stack;
        std::string expected;
    };
    // The cut follows the deepest logging line, not the order of the prefix list: in the fourth
    // case it falls after the third line, so Game::Mid() between two logging frames goes too. A
    // logging frame with no line break after it causes no cut.
    const std::vector<Case> cases{
        {"no logging frame", "Game::A()\nGame::B()\n", "Game::A()\nGame::B()\n"},
        {"framework frame", "KVKit::Extensions::LogError(x)\nGame::A()\n", "Game::A()\n"},
        {"framework then engine frame further down",
         "Engine::Debug::Write(t)\nKVKit::Extensions::LogError(x)\nEngine::Debug::LogError(m)\nGame::Real()\n",
         "Game::Real()\n"},
        {"engine frame listed first but lower in the stack",
         "KVKit::KVDebug::LogError(x)\nGame::Mid()\nEngine::Debug::Write(t)\nGame::Real()\n", "Game::Real()\n"},
        {"only frame on the last line without a break", "Game::A()\nKVKit::KVDebug::LogError(x)",
         "Game::A()\nKVKit::KVDebug::LogError(x)"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StackTraceSanitizer::ClearStack(c.stack), c.expected) << c.name;
}

TEST(CustomStackExceptionTest, PrintsMessageThenStack) {
    CustomStackException e("at Game::A()", "broken");
    EXPECT_STREQ(e.what(), "broken");
    EXPECT_EQ(e.StackTrace(), "at Game::A()");
    EXPECT_EQ(e.ToString(), "broken\nat Game::A()");
    EXPECT_EQ(CustomStackException("", "only").ToString(), "only\n");
}

TEST(CircularBufferTest, OverwritesOldestAndEnumeratesInOrder) {
    CircularBuffer<int> buffer(3);
    EXPECT_EQ(buffer.Count(), 0);
    for (int i = 1; i <= 4; ++i) buffer.Add(i);
    EXPECT_EQ(buffer.Count(), 3);
    EXPECT_EQ(buffer.ToVector(), (std::vector<int>{2, 3, 4}));
    // The end is exclusive: positions 1 and 2 of {2, 3, 4} are 3 and 4.
    EXPECT_EQ(buffer.GetInterval(1, 3).ToVector(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(buffer.GetInterval(0, 0).ToVector().empty());

    // The interval is read when enumerated, not when asked for.
    auto lazy = buffer.GetInterval(0, 2);
    // Adding 5 drops 2, so positions 0 and 1 now hold 3 and 4; a copy taken at the call would give
    // 2 and 3.
    buffer.Add(5);
    EXPECT_EQ(lazy.ToVector(), (std::vector<int>{3, 4}));
}

TEST(CircularBufferTest, RejectsBadBounds) {
    EXPECT_THROW(CircularBuffer<int>(0), ArgumentOutOfRangeException);
    CircularBuffer<int> buffer(3);
    buffer.Add(1);
    buffer.Add(2);
    struct Case {
        int start, end;
        const char* param;
    };
    // Bounds are checked at the call, although the contents are read later. The buffer holds 2
    // items, so end 3 is too far even though the capacity is 3; start 2 with end 1 breaks only the
    // order, so no single parameter is named.
    for (auto c : {Case{-1, 1, "start"}, Case{0, 3, "end"}, Case{2, 1, ""}}) {
        try {
            buffer.GetInterval(c.start, c.end);
            ADD_FAILURE() << c.start << "," << c.end;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
            if (std::string(c.param).empty()) {
                EXPECT_EQ(e.Message(), "end must have greater index than start");
            }
        }
    }
}

TEST(WeightedRandomTest, SeedRepeatsTheDrawAndZeroWeightsGiveNothing) {
    WeightedRandom<std::string> lottery({{"a", 1}, {"b", 3}});
    auto first = lottery.GetItem(1234);
    ASSERT_TRUE(first.has_value());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lottery.GetItem(1234), first);

    std::map<std::string, int> seen;
    // With weights 1 and 3 about 100 and 300 of the 400 unseeded draws are expected, so comparing
    // only which is larger leaves wide room for chance.
    for (int i = 0; i < 400; ++i) ++seen[*lottery.GetItem()];
    EXPECT_GT(seen["b"], seen["a"]);

    EXPECT_FALSE(WeightedRandom<std::string>({{"a", 0}, {"b", 0}}).GetItem().has_value());
    EXPECT_FALSE(WeightedRandom<int>({}).GetItem(3).has_value());
    // A negative weight is refused on construction, before any draw.
    EXPECT_THROW(WeightedRandom<int>({{1, -2}}), ArgumentOutOfRangeException);
}

TEST(ActionResultListenerTest, ForwardsAndRefusesMissingCallbacks) {
    int value = 0;
    std::string failure;
    ActionResultListener<int> listener(
        [&](int v) { value = v; },
        [&](KVStatusCode c, const std::string& m) { failure = std::string(ToString(c)) + m; });
    listener.OnSuccess(3);
    listener.OnFail(KVStatusCode::ERROR_NO_INTERNET, "!");
    EXPECT_EQ(value, 3);
    EXPECT_EQ(failure, "ERROR_NO_INTERNET!");
    try {
        // The constructor itself must throw, so reaching FAIL means a missing callback was
        // accepted.
        ActionResultListener<int>(nullptr, [](KVStatusCode, const std::string&) {});
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "successCallback");
    }
    EXPECT_THROW(ActionResultListener<int>([](int) {}, nullptr), ArgumentNullException);
}

}  // namespace

// Checked while compiling, so losing the default constructor stops the build.
static_assert(std::is_default_constructible_v<KVKit::KVArguments>);
