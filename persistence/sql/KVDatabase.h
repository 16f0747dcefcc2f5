#pragma once
#include <memory>
#include <string>
#include <vector>

#include "persistence/sql/ObjectMapper.h"
#include "persistence/sql/SqliteConnection.h"
#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// Base of the framework's SQLite databases: a file opened by the wake step (Init) and closed
// by Dispose, with generic insert, clear and table operations. Insert, clear and create
// failures are logged to the framework log and reported as false. Main thread only.
class KVDatabase {
public:
    static constexpr const char* ERROR_ON_SAVE_TEMPLATE = "DB {0} can't save: {1} with error: {2}";
    static constexpr const char* ERROR_ON_CREATE_TEMPLATE = "DB {0} can't create: {1} with error: {2}";
    static constexpr const char* ERROR_ON_DELETE_ALL_TEMPLATE = "can't clear DB {0}, with error: {1}";

    virtual ~KVDatabase();
    KVDatabase(const KVDatabase&) = delete;
    KVDatabase& operator=(const KVDatabase&) = delete;

    virtual void Dispose();
    virtual std::string DBPath() const = 0;
    virtual void SetDBPath(std::string path) = 0;
    virtual std::string DatabaseName() const = 0;
    virtual void SetDatabaseName(std::string name) = 0;
    virtual bool InStreamingAssets() const { return false; }
    // Creates the tables of a new file.
    virtual void CreateDB() = 0;
    virtual void CreateDB(const std::string& databaseName, const std::string& path) = 0;

    // The wake step: fills an empty DBPath from the persistent data folder, opens and checks an
    // existing file, or creates its folder and the file; a new file, or one started in place of a
    // damaged file that was kept aside (see DatabaseFileCheck), then gets CreateDB(). Throws
    // SqliteError when the file cannot be opened, or is damaged and could not be kept aside.
    void Init();
    void OpenConnection();
    void CloseConnection();
    bool IsOpen() const { return connection_ != nullptr; }

    template <class T>
    bool InsertData(const T& obj) {
        return InsertRows(T::Table(), {&obj}, T::Table().FullName());
    }
    template <class T>
    bool InsertData(const std::vector<T>& list) {
        std::vector<const void*> rows;
        for (const auto& row : list) rows.push_back(&row);
        return InsertRows(T::Table(), rows, "List<" + T::Table().FullName() + ">");
    }
    template <class T>
    bool ClearTable() {
        return ClearRows(T::Table());
    }
    template <class T>
    std::vector<T> GetTable() {
        std::vector<T> rows;
        ReadAll(T::Table(), [&](const SqliteStatement& statement) {
            T row{};
            T::Table().FillRow(&row, statement);
            rows.push_back(std::move(row));
        });
        return rows;
    }
    template <class T>
    bool HasTable() {
        return HasTableNamed(T::Table().Name());
    }
    // False when the table could not be created (logged).
    template <class T>
    bool CreateTable() {
        return CreateTableFor(T::Table());
    }

protected:
    KVDatabase() = default;

    // The class name logs are tagged with.
    virtual std::string LogSource() const = 0;
    SqliteConnection& Connection();

    bool InsertRows(const TableInfo& table, const std::vector<const void*>& rows, const std::string& rowText);
    bool ClearRows(const TableInfo& table);
    void ReadAll(const TableInfo& table, const std::function<void(const SqliteStatement&)>& onRow);
    bool HasTableNamed(const std::string& name);
    bool CreateTableFor(const TableInfo& table);

    std::unique_ptr<SqliteConnection> connection_;
    bool everOpened_ = false;
};

}  // namespace Quintara::Persistence
