#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testsupport/DataFolderGuard.h"
#include "engine/testsupport/TestResets.h"

// The main of every test program: GoogleTest and GoogleMock, a temporary data folder in place of
// the player's, and after every test the reset hooks of the layers the program links, then the
// check that the player's data folder is as it was.
int main(int argc, char** argv) {
    Engine::Testing::TestDataFolder data;  // reads the environment as it was given, then redirects it
    testing::InitGoogleMock(&argc, argv);
    // A test's end reaches the listeners last appended first: the resets (which may close databases
    // and flush files) run before the guard looks.
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(data.Listener().release());
    listeners.Append(Engine::Testing::TestResets::Listener().release());
    const int result = RUN_ALL_TESTS();
    return data.Guard().ExpectUnchanged("the test program outside its tests").empty() ? result : 1;
}
