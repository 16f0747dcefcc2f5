/*
 * Keeps a process-wide list of reset hooks, sorted by layer from highest to lowest as they are
 * added. The listener runs the whole list at each test's end.
 */
#include "engine/testsupport/TestResets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {

namespace {

struct Hook {
    int layer;
    std::string name;
    std::function<void()> reset;
};

// Built on first use: the hooks are added while statics are initialized, in no fixed order.
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

class ResetListener : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { TestResets::RunAll(); }
};

}  // namespace

bool TestResets::Add(int layer, const char* name, std::function<void()> reset) {
    auto& hooks = Hooks();
    // Inserts before the first lower layer: adding 1 to 2, 1, 0 gives 2, 1, 1, 0, with the new
    // hook after its equal.
    const auto at = std::find_if(hooks.begin(), hooks.end(), [layer](const Hook& h) { return h.layer < layer; });
    hooks.insert(at, Hook{layer, name, std::move(reset)});
    return true;
}

// A hook that throws a std::exception fails the test, and the hooks after it still run.
void TestResets::RunAll() {
    for (const auto& hook : Hooks()) {
        try {
            hook.reset();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "resetting the " << hook.name << " state failed: " << e.what();
        }
    }
}

std::unique_ptr<testing::TestEventListener> TestResets::Listener() { return std::make_unique<ResetListener>(); }

}  // namespace Engine::Testing
