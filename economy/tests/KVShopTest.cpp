#include <gtest/gtest.h>

#include <memory>

#include "economy/CreditManagerPlaceholder.h"
#include "economy/KVShop.h"
#include "framework/testsupport/FrameFixture.h"

namespace Quintara::Economy {
namespace {

class KVShopTest : public FrameFixture {};

TEST_F(KVShopTest, TheHookRegistersOneCreditModuleLastAndOnlyOnce) {
    manager->RegisterModule(std::make_shared<CreditManagerPlaceholder>());  // stands for the framework's own
    auto credits = KVShop::Initialize(*manager);
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(manager->Modules().size(), 2u);
    EXPECT_EQ(manager->Modules().back(), credits);

    EXPECT_EQ(KVShop::Initialize(*manager), credits);
    EXPECT_EQ(manager->Modules().size(), 2u) << "a second call registers nothing";

    // It starts with the rest and survives a restart on the same object.
    for (int run = 0; run < 2; ++run) {
        auto routine = manager->StartRoutine(manager->InitializeModules());
        Frame();
        EXPECT_FALSE(routine.IsRunning()) << run;
        EXPECT_TRUE(credits->Initialized()) << run;
        manager->ShutdownModules();
    }
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "[KVApp] Module initialized: CreditManagerPlaceholder"));
}

}  // namespace
}  // namespace Quintara::Economy
