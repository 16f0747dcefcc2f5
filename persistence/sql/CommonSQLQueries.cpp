/*
 * Builds the shared count query as text, runs it through the given database and returns the number
 * in its first row.
 */
#include "persistence/sql/CommonSQLQueries.h"

#include "engine/core/Debug.h"

namespace Quintara::Persistence {

const TableInfo& CommonSQLQueries::CompletedCount::Table() {
    static const auto table =
        Persistence::Table<CompletedCount>("CompletedCount", "Quintara::Persistence::CommonSQLQueries::CompletedCount")
            .Column("Count", &CompletedCount::Count);
    return table;
}

int CommonSQLQueries::Count(IDatabase& database, const std::string& tableName, const std::string& whereQuery,
                            const std::string& countField, int defaultValue) {
    std::string query = CountCompletedQuery;
    // Fills the first occurrence of a token and does nothing if it is absent. With "Id", "Players"
    // and "Level > 3" the query becomes SELECT COUNT(Id) AS Count FROM "Players" WHERE Level > 3.
    auto fill = [&query](const std::string& token, const std::string& value) {
        const size_t pos = query.find(token);
        if (pos != std::string::npos) query.replace(pos, token.size(), value);
    };
    fill("{0}", countField);
    fill("{1}", tableName);
    fill("{2}", whereQuery);
    auto rows = database.ReadQuery<CompletedCount>(query, "{0}", {});
    if (rows.empty()) {
        Engine::Debug::LogError("[CommonSQLQueries] The count of " + tableName + " returned no row.");
        return defaultValue;
    }
    return rows.front().Count;
}

}  // namespace Quintara::Persistence
