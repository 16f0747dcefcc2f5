#pragma once
#include <string>

#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// The shared count query. The condition and the column come from code, never from input.
class CommonSQLQueries {
public:
    // Placeholders: the counted column, the table name, the condition.
    static constexpr const char* CountCompletedQuery = "SELECT COUNT({0}) AS Count FROM \"{1}\" WHERE {2}";

    // The result record of the count query.
    class CompletedCount {
    public:
        int Count = 0;
        static const TableInfo& Table();
    };

    // The number of rows of T's table satisfying whereQuery, counting the non-null values of
    // countField. A read that yields no row (a failed read, already logged) is logged again and
    // gives defaultValue.
    template <class T>
    static int GetCount(IDatabase& database, const std::string& whereQuery, const std::string& countField,
                        int defaultValue = 0) {
        return Count(database, T::Table().Name(), whereQuery, countField, defaultValue);
    }
    // The same on the game's registered database; defaultValue when there is none.
    template <class T>
    static int GetCount(const std::string& whereQuery, const std::string& countField, int defaultValue = 0);

    static int Count(IDatabase& database, const std::string& tableName, const std::string& whereQuery,
                     const std::string& countField, int defaultValue);
};

}  // namespace Quintara::Persistence

#include "persistence/sql/DatabaseUtils.h"

template <class T>
int Quintara::Persistence::CommonSQLQueries::GetCount(const std::string& whereQuery, const std::string& countField,
                                                      int defaultValue) {
    auto database = DatabaseUtils::LocateDatabase();
    return database ? GetCount<T>(*database, whereQuery, countField, defaultValue) : defaultValue;
}
