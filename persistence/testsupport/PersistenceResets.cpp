// The persistence layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/files/PersistentOperationQueue.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/LibraryDatabase.h"

// Named on the link line of every program that links persistence_testsupport, so the linker
// keeps this file although no code refers to it.
extern "C" const bool quintara_persistence_test_resets = Engine::Testing::TestResets::Add(3, "persistence", [] {
    Quintara::Persistence::PersistentOperationQueue::Clear();
    Quintara::Persistence::PersistentDataFolder::Set({});  // the engine's persistent data folder again
    // The databases and preferences the code finds; fixtures that open a database in a folder of
    // their own still let it go themselves, before the folder is removed.
    Quintara::Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
    Quintara::Persistence::LibraryDatabase::SetInstance(nullptr);
    Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);  // the default preferences again
});
