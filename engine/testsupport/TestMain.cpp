#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testsupport/TestResets.h"

// The main of every test program: GoogleTest and GoogleMock, and after every test the reset
// hooks of the layers the program links.
int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(Engine::Testing::TestResets::Listener().release());
    return RUN_ALL_TESTS();
}
