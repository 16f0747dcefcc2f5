#pragma once
#include <memory>
#include <optional>
#include <string>

#include "persistence/sql/KVDatabase.h"

namespace Quintara::Persistence {

// The framework's own database "KVDatabase": the typed preferences (KVUserPrefs) and the
// stored objects (KVObjectToDisk). One instance serves the app.
class LibraryDatabase : public KVDatabase {
public:
    static constexpr const char* Name = "KVDatabase";

    // An empty path means <persistent data folder>/KVDatabase.db. The file is opened (and on a
    // new install created with both tables) at once.
    explicit LibraryDatabase(std::string dbPath = {});
    ~LibraryDatabase() override;

    // The app's instance, created on first use in the persistent data folder.
    static std::shared_ptr<LibraryDatabase> Instance();
    // Replaces the app's instance (start-up with a chosen folder, tests); null forgets it.
    static void SetInstance(std::shared_ptr<LibraryDatabase> instance);

    std::string DBPath() const override { return dbPath_; }
    void SetDBPath(std::string path) override { dbPath_ = std::move(path); }
    std::string DatabaseName() const override { return Name; }
    void SetDatabaseName(std::string) override {}
    void CreateDB() override;
    // Not supported: throws std::logic_error.
    void CreateDB(const std::string& databaseName, const std::string& path) override;

    template <class T>
    bool HasKey(const std::string& id) {
        return HasKeyIn(T::Table(), id);
    }
    template <class T>
    std::optional<T> LoadById(const std::string& id) {
        std::optional<T> found;
        LoadByIdIn(T::Table(), id, [&](const SqliteStatement& statement) {
            T row{};
            T::Table().FillRow(&row, statement);
            found = std::move(row);
        });
        return found;
    }
    template <class T>
    void DeleteValue(const std::string& id) {
        DeleteValueIn(T::Table(), id);
    }

protected:
    std::string LogSource() const override { return "LibraryDatabase"; }

private:
    bool HasKeyIn(const TableInfo& table, const std::string& id);
    void LoadByIdIn(const TableInfo& table, const std::string& id,
                    const std::function<void(const SqliteStatement&)>& onRow);
    void DeleteValueIn(const TableInfo& table, const std::string& id);

    std::string dbPath_;
};

}  // namespace Quintara::Persistence
