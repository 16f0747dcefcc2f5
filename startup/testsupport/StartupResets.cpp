// The start-up layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "startup/boot/GameInitialization.h"
#include "startup/boot/GameInitializationGraphics.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/services/GameSaveInformation.h"
#include "startup/services/GameServices.h"

// Named on the link line of every program that links startup_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_startup_test_resets = Engine::Testing::TestResets::Add(4, "startup", [] {
    Quintara::ServiceLocator::GameServices::Clear();
    Quintara::SceneManagement::SceneLoader::ClearSceneHistory();
    Quintara::Initialization::GameInitialization::SetStartingSoftCurrency(nullptr);
    Quintara::Initialization::GameInitialization::SetMigrationSteps(nullptr);
    Quintara::Initialization::GameSaveInformation::ResetForTesting();
    Quintara::Initialization::GameInitialization::SetCloudSync(nullptr);
    Quintara::Initialization::GameInitialization::SetExternalOperations({});
    Quintara::Initialization::GameInitialization::SetMarketingSdkStart(nullptr);
    Quintara::Initialization::GameInitializationGraphics::LocalizedText = nullptr;
});
