#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// One SQLite file holding the tables of the given row types. The file is opened read-write
// (created when missing) and checked at construction (a damaged file is kept aside and a new one
// started, see DatabaseFileCheck), and every table is created or extended to the shape of its
// row type. Writes are each their own transaction, holding the write lock from its start; reads
// use none. Main thread only.
class SQLDatabase : public IDatabase {
public:
    // The file is <persistent data folder>/<databaseName>.db.
    SQLDatabase(std::string databaseName, std::vector<const TableInfo*> tableTypes);
    SQLDatabase(std::string databaseName, std::filesystem::path path, std::vector<const TableInfo*> tableTypes);
    ~SQLDatabase() override;
    SQLDatabase(const SQLDatabase&) = delete;
    SQLDatabase& operator=(const SQLDatabase&) = delete;

    const std::string& DBPath() const { return dbPath_; }
    const std::string& DatabaseName() const { return databaseName_; }
    bool IsOpen() const { return connection_ != nullptr; }

    int ExecuteQuery(std::string_view query, std::string_view errorFormat, const std::vector<SqlValue>& args) override;
    bool RewriteDatabase(const std::vector<uint8_t>& bytes) override;
    std::vector<uint8_t> GetBytes() override;
    void DeleteDatabaseFile() override;
    void Dispose() override;

    bool InsertRow(const TableInfo& table, const void* row) override;
    bool DeleteRow(const TableInfo& table, const void* row) override;
    bool ClearRows(const TableInfo& table) override;
    bool ReadRows(std::string_view query, std::string_view errorFormat, const std::vector<SqlValue>& args,
                  const std::function<void(const SqliteStatement&)>& onRow) override;

    // Fills "{0}" of a caller's error format with the error message.
    static std::string FormatError(std::string_view format, const std::string& message);

protected:
    void LogUnknownColumn(const TableInfo& table, std::string_view key) override;
    virtual void InitDatabase();
    virtual void CreateTable(const TableInfo& table);

    void OpenConnection();
    void CloseConnection();
    void CreateTables(const std::vector<const TableInfo*>& tableTypes);
    // The open connection; throws SqliteError while closed.
    SqliteConnection& Connection();
    bool IsOpenForWrite();

private:
    std::unique_ptr<SqliteConnection> connection_;
    std::string dbPath_;
    std::string databaseName_;
    std::vector<const TableInfo*> tableTypes_;
};

}  // namespace Quintara::Persistence
