/*
 * Turns a row type's column list into SQL text and moves values between row objects and
 * statements. The column list is the single source: creating, extending, inserting, binding and
 * reading all walk it. Rows are written by position and read back by column name, so a result may
 * hold its columns in another order.
 */
#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// The first column marked as key wins, and null means there is none. The pointer refers into the
// column vector, so adding a column can invalidate it.
const ColumnInfo* TableInfo::PrimaryKey() const {
    for (const auto& c : columns_)
        if (c.PrimaryKey) return &c;
    return nullptr;
}

const char* TableInfo::TypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Integer:
            return "integer";
        case ColumnType::BigInt:
            return "bigint";
        case ColumnType::Float:
            return "float";
        case ColumnType::Varchar:
            return "varchar";
        case ColumnType::DateTime:
            return "datetime";
    }
    return "varchar";
}

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
std::string TableInfo::Quote(const std::string& identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// An existing table is left as it is, even when its columns differ; missing ones need
// AddColumnSql.
std::string TableInfo::CreateTableSql() const {
    std::string sql = "create table if not exists " + Quote(name_) + "(";
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (i) sql += ", ";
        sql += Quote(columns_[i].Name) + " " + TypeName(columns_[i].Type);
        if (columns_[i].PrimaryKey) sql += " primary key";
    }
    return sql + ")";
}

std::string TableInfo::AddColumnSql(const ColumnInfo& column) const {
    return "alter table " + Quote(name_) + " add column " + Quote(column.Name) + " " + TypeName(column.Type);
}

// The text is kept from the first call, so declare every column before it. Columns a and b of T
// give insert or replace into "T"("a","b") values (?,?).
const std::string& TableInfo::InsertOrReplaceSql() const {
    if (!insertSql_.empty()) return insertSql_;
    std::string names, marks;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (i) {
            names += ",";
            marks += ",";
        }
        names += Quote(columns_[i].Name);
        marks += "?";
    }
    insertSql_ = "insert or replace into " + Quote(name_) + "(" + names + ") values (" + marks + ")";
    return insertSql_;
}

std::string TableInfo::DeleteByKeySql() const {
    const ColumnInfo* key = PrimaryKey();
    return "delete from " + Quote(name_) + " where " + Quote(key ? key->Name : std::string()) + " = ?";
}

void TableInfo::BindRow(const void* row, SqliteStatement& statement) const {
    // Parameter i + 1 must be column i, which holds because the insert text lists the columns in
    // the same order.
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i].Bind(row, statement, static_cast<int>(i) + 1);
}

void TableInfo::FillRow(void* row, const SqliteStatement& statement) const {
    const int count = statement.ColumnCount();
    for (int i = 0; i < count; ++i) {
        const std::string name = statement.ColumnName(i);
        for (const auto& c : columns_) {
            if (c.Name == name) {
                // Null leaves the member untouched, where the codec would overwrite it with 0, an
                // empty text or a default date.
                if (!statement.IsNull(i)) c.Read(row, statement, i);
                break;
            }
        }
    }
}

}  // namespace Quintara::Persistence
