// End to end: the save archive the game's wiring makes honours the start-up arguments' own
// handlers of its events, on the real boot's data folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ModuleWiring.h"
#include "app/tests/BootHarness.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVArguments.h"
#include "persistence/fixtures/DataMigrationMethods.h"
#include "persistence/savearchive/ISaveArchive.h"
#include "persistence/savearchive/ISaveArchiveEvents.h"
#include "startup/services/GameSaveInformation.h"

namespace {

// Handlers as the start-up arguments may carry them; empty ones leave the defaults.
class Handlers : public Quintara::Persistence::ISaveArchiveEvents {
public:
    std::function<void()> GetArchiveStarting() const override { return starting; }
    void SetArchiveStarting(std::function<void()> handler) override { starting = std::move(handler); }
    std::function<void()> GetSaveRestoring() const override { return restoring; }
    void SetSaveRestoring(std::function<void()> handler) override { restoring = std::move(handler); }
    std::function<void()> GetSaveRestored() const override { return restored; }
    void SetSaveRestored(std::function<void()> handler) override { restored = std::move(handler); }
    std::function<void()> starting, restoring, restored;
};

}  // namespace

// Arguments whose record sets only the restored handler: archiving and the restore's start run the
// framework's defaults, the restore's end runs the game's handler instead of its default; without
// a record every event runs its default.
TEST(SaveArchiveEventsBootTest, APresentHandlerReplacesItsDefaultAndEmptyOnesLeaveTheDefaults) {
    Engine::Testing::TempDir data;
    std::vector<std::string> withRecord, withoutRecord;
    BootHarness::Boot(data.Path(), {.title = "save-archive"}, [&](Engine::Runtime&, Engine::UiSystem&) {
        for (auto* calls : {&withRecord, &withoutRecord}) {
            KVKit::KVArguments arguments;
            arguments.GameSaveManager = std::make_shared<Quintara::Initialization::GameSaveInformation>();
            arguments.GameFixturesProvider = std::make_shared<Quintara::Persistence::DataMigrationMethods>();
            if (calls == &withRecord) {
                auto record = std::make_shared<Handlers>();
                record->SetSaveRestored([calls] { calls->push_back("game restored"); });
                arguments.SaveArchiveEvents = record;
            }
            const KVKit::KVAppModuleFactories::SaveArchiveHandlers defaults{
                [calls] { calls->push_back("default restoring"); }, [calls] { calls->push_back("default restored"); },
                [calls] { calls->push_back("default starting"); }};
            auto archive = std::dynamic_pointer_cast<Quintara::Persistence::ISaveArchive>(
                Quintara::ModuleWiring::CreateSaveArchive(arguments, defaults));
            ASSERT_TRUE(archive);
            const auto save = archive->CreateSave();
            archive->RestoreSave(save);
        }
    });
    EXPECT_EQ(withRecord, (std::vector<std::string>{"default starting", "default restoring", "game restored"}));
    EXPECT_EQ(withoutRecord, (std::vector<std::string>{"default starting", "default restoring", "default restored"}));
}
