/*
 * Keeps the shared framework database and looks up, loads and deletes its rows by their "id"
 * column. The constructor opens the file at once, and Init calls back into CreateDB for a new one.
 * Ids travel as bound parameters, while table names come quoted from TableInfo. Lookups treat a
 * missing table as holding nothing.
 */
#include "persistence/sql/LibraryDatabase.h"

#include <mutex>
#include <stdexcept>

#include "framework/log/LogManagement.h"
#include "persistence/files/KVObjectToDisk.h"
#include "persistence/prefs/KVUserPrefs.h"

namespace Quintara::Persistence {

namespace {
// The function-local static is built on first call, so it does not depend on the initialisation
// order of other globals.
std::shared_ptr<LibraryDatabase>& StoredInstance() {
    static std::shared_ptr<LibraryDatabase> instance;
    return instance;
}
}  // namespace

// Init calls virtual methods, which already resolve to this class here; dbPath_ has to be set
// first because Init reads it.
LibraryDatabase::LibraryDatabase(std::string dbPath) : dbPath_(std::move(dbPath)) { Init(); }

LibraryDatabase::~LibraryDatabase() { connection_.reset(); }

std::shared_ptr<LibraryDatabase> LibraryDatabase::Instance() {
    auto& instance = StoredInstance();
    if (!instance) instance = std::make_shared<LibraryDatabase>();
    return instance;
}

// After a null is stored, the next Instance() builds a new database; holders of the old pointer
// keep the old one alive.
void LibraryDatabase::SetInstance(std::shared_ptr<LibraryDatabase> instance) { StoredInstance() = std::move(instance); }

void LibraryDatabase::CreateDB() {
    const bool prefs = CreateTable<KVUserPrefs>();
    const bool objects = CreateTable<KVObjectToDisk>();
    // A table that failed was logged; only a whole database is reported as created.
    if (prefs && objects)
        KVKit::LogManagement::Log(LogSource(), "Created LibraryDatabase successfully!", KVKit::LogLevel::Verbose);
}

void LibraryDatabase::CreateDB(const std::string&, const std::string&) {
    throw std::logic_error("LibraryDatabase has a fixed name and path");
}

bool LibraryDatabase::HasKeyIn(const TableInfo& table, const std::string& id) {
    // Without this test the select would throw on a missing table.
    if (!HasTableNamed(table.Name())) return false;
    int64_t count = 0;
    ObjectMapper::Run(Connection(), "select count(*) from " + TableInfo::Quote(table.Name()) + " where \"id\" = ?",
                      {id}, [&](const auto& statement) { count = statement.GetInt64(0); });
    return count > 0;
}

void LibraryDatabase::LoadByIdIn(const TableInfo& table, const std::string& id,
                                 const std::function<void(const SqliteStatement&)>& onRow) {
    if (!HasTableNamed(table.Name())) return;
    bool first = true;
    ObjectMapper::Run(Connection(), "select * from " + TableInfo::Quote(table.Name()) + " where \"id\" = ?", {id},
                      [&](const auto& statement) {
                          // Only the first match is passed on, though the statement still runs to
                          // its end.
                          if (first) onRow(statement);
                          first = false;
                      });
}

// Check and delete share one transaction, so the count still holds when the delete runs. A missing
// table or id is a warning, not an error; both paths end the transaction before returning.
void LibraryDatabase::DeleteValueIn(const TableInfo& table, const std::string& id) {
    auto& connection = Connection();
    connection.Begin();
    try {
        if (!HasTableNamed(table.Name())) {
            KVKit::LogManagement::LogWarning(LogSource(), "There is no such table to delete the element id: " + id);
            connection.Rollback();
            return;
        }
        int64_t count = 0;
        ObjectMapper::Run(connection, "select count(*) from " + TableInfo::Quote(table.Name()) + " where \"id\" = ?",
                          {id}, [&](const auto& statement) { count = statement.GetInt64(0); });
        if (count == 0) {
            KVKit::LogManagement::LogWarning(LogSource(), "There is no such element in the table to be deleted");
            connection.Rollback();
            return;
        }
        ObjectMapper::Run(connection, "delete from " + TableInfo::Quote(table.Name()) + " where \"id\" = ?", {id},
                          nullptr);
        connection.Commit();
    } catch (...) {
        // Ends the open transaction before passing the error on, so that a later Begin does not
        // find one still running.
        connection.Rollback();
        throw;
    }
}

}  // namespace Quintara::Persistence
