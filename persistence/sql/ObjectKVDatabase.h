#pragma once
#include <string>
#include <vector>

#include "framework/log/LogManagement.h"
#include "persistence/sql/KVDatabase.h"

namespace Quintara::Persistence {

// A database over any file whose name and path are set from outside (the previous app
// generation's files). CreateDB(name, path) sets them; Init() then opens the file.
class ObjectKVDatabase : public KVDatabase {
public:
    ObjectKVDatabase() = default;
    ~ObjectKVDatabase() override;

    std::string DBPath() const override { return dbPath_; }
    void SetDBPath(std::string path) override { dbPath_ = std::move(path); }
    std::string DatabaseName() const override { return databaseName_; }
    void SetDatabaseName(std::string name) override { databaseName_ = std::move(name); }
    // A new file stays without tables.
    void CreateDB() override {}
    void CreateDB(const std::string& databaseName, const std::string& path) override;
    // Opens the file at DBPath for reading only: nothing is created, checked aside or written.
    // Throws SqliteError when it cannot be opened.
    void OpenReadOnly();

    // Runs a SELECT without arguments and maps each row to T by column name; an SQL error is
    // logged and gives an empty list.
    template <class T>
    std::vector<T> ReadQuery(const std::string& query) {
        std::vector<T> rows;
        if (!Read(query, [&](const SqliteStatement& statement) {
                T row{};
                T::Table().FillRow(&row, statement);
                rows.push_back(std::move(row));
            }))
            rows.clear();
        return rows;
    }

protected:
    std::string LogSource() const override { return "ObjectKVDatabase"; }

private:
    bool Read(const std::string& query, const std::function<void(const SqliteStatement&)>& onRow);

    std::string dbPath_;
    std::string databaseName_;
};

}  // namespace Quintara::Persistence
