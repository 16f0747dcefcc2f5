/*
 * Checks how a list of completion callbacks treats what is added to it: callbacks added to an
 * unfinished operation wait for Invoke, one added with true runs inside Add, and one that throws
 * doesn't keep the rest from running. Callbacks write into the journal of the operation they are
 * handed, so its entries show what ran and in which order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/CompletionCallbacks.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/LogCapture.h"

namespace {

struct Operation {
    std::vector<std::string> journal;
};

TEST(CompletionCallbacksTest, KeptCallbacksRunOnceInOrderAndLateOnesRunAtOnce) {
    Operation op;
    Engine::CompletionCallbacks<Operation> callbacks;
    callbacks.Add(op, false, [](Operation& o) { o.journal.push_back("first"); });
    // A null callback is accepted and skipped, so the journal ends up with two entries from three
    // calls to Add.
    callbacks.Add(op, false, nullptr);
    callbacks.Add(op, false, [](Operation& o) { o.journal.push_back("second"); });
    EXPECT_TRUE(op.journal.empty());

    callbacks.Invoke(op, "[Op]");
    // The second Invoke must find nothing left to run, or the journal would hold four entries.
    callbacks.Invoke(op, "[Op]");
    EXPECT_EQ(op.journal, (std::vector<std::string>{"first", "second"}));

    callbacks.Add(op, true, [](Operation& o) { o.journal.push_back("late"); });
    EXPECT_EQ(op.journal.back(), "late");
}

TEST(CompletionCallbacksTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    Engine::Testing::LogCapture log;
    Operation op;
    Engine::CompletionCallbacks<Operation> callbacks;
    callbacks.Add(op, false, [](Operation&) { throw std::runtime_error("boom"); });
    callbacks.Add(op, false, [](Operation& o) { o.journal.push_back("after"); });

    callbacks.Invoke(op, "[Op]");
    EXPECT_EQ(op.journal, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "[Op] completion callback failed: boom"));
}

}  // namespace
