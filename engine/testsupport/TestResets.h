#pragma once
#include <functional>
#include <memory>

namespace testing {
class TestEventListener;
}

namespace Engine::Testing {

// The process-wide state a test may leave behind (the service locator, registries, caches, the
// log settings), put back after every test by the listener the test main installs, so that a
// test finds the process as a fresh one would whatever ran before it. Each layer's test support
// adds one hook for its own statics; a test program runs the hooks of the layers it links.
class TestResets {
public:
    // `layer` is the layer's place in the stack, 0 for the engine and higher above it; the hooks
    // run from the highest layer down, so what an upper layer lets go may still use the layers
    // below it. Returns true, so that a file can register while statics are initialized.
    static bool Add(int layer, const char* name, std::function<void()> reset);
    static void RunAll();

    // A GoogleTest listener that runs every hook when a test ends, after its fixture is gone.
    static std::unique_ptr<testing::TestEventListener> Listener();
};

}  // namespace Engine::Testing
