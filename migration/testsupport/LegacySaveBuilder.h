/*
 * Collects rows in memory through chained calls and turns them into SQLite databases only when
 * WriteTo runs. Document and Field append to two independent lists; WriteTo gives each non-empty
 * list its own database, table and prepared insert, which the shared Insert helper runs once per
 * row. The lists are not consumed, so one builder can fill several folders.
 */
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Migration::Testing {

// Writes a previous-generation save into a folder from text: the documents of "tables.db" and the
// fields of "Persistence.sqlite3", in the order given.
class LegacySaveBuilder {
public:
    LegacySaveBuilder& Document(std::string file, std::string content) {
        documents_.emplace_back(std::move(file), std::move(content));
        return *this;
    }
    // The push order must match the column order of the INSERT in WriteTo, because Insert binds by
    // position alone.
    LegacySaveBuilder& Field(std::string fileName, std::string fieldName, std::string content) {
        fields_.push_back({std::move(fileName), std::move(fieldName), std::move(content)});
        return *this;
    }

    // Writes the tables file when any document was given and the persistence file when any field was.
    void WriteTo(const std::filesystem::path& folder) const {
        std::filesystem::create_directories(folder);
        if (!documents_.empty()) {
            Persistence::SqliteConnection tables((folder / "tables.db").string());
            // There is no IF NOT EXISTS, so the folder must not already hold a database with this
            // table. Omitting id from the insert lets SQLite number the rows itself, and repeated
            // file names become separate rows.
            tables.Execute("CREATE TABLE tabletodb(id INTEGER PRIMARY KEY, file TEXT, content TEXT)");
            auto insert = tables.Prepare("INSERT INTO tabletodb(file, content) VALUES (?, ?)");
            for (const auto& [file, content] : documents_) Insert(*insert, {file, content});
        }
        if (!fields_.empty()) {
            Persistence::SqliteConnection persistence((folder / "Persistence.sqlite3").string());
            persistence.Execute(
                "CREATE TABLE FileFields(id INTEGER PRIMARY KEY, file_name TEXT, field_name TEXT, content TEXT)");
            auto insert =
                persistence.Prepare("INSERT INTO FileFields(file_name, field_name, content) VALUES (?, ?, ?)");
            for (const auto& field : fields_) Insert(*insert, field);
        }
    }

private:
    static void Insert(Persistence::SqliteStatement& statement, const std::vector<std::string>& values) {
        // SQLite accepts new bindings on a stepped statement only after a reset, and the same
        // statement serves every row.
        statement.Reset();
        // SQL parameters count from 1, so values[0] goes to parameter 1.
        for (size_t i = 0; i < values.size(); ++i) statement.BindText(static_cast<int>(i + 1), values[i]);
        statement.Step();
    }

    std::vector<std::pair<std::string, std::string>> documents_;
    std::vector<std::vector<std::string>> fields_;
};

}  // namespace Quintara::Migration::Testing
