#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/time/DateTime.h"
#include "persistence/json/DateTimeText.h"
#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {

enum class ColumnType { Integer, BigInt, Float, Varchar, DateTime };

// How one member type travels to and from a column.
template <class M>
struct ColumnCodec;

template <class M>
requires(std::is_integral_v<M> && !std::is_same_v<M, bool> && sizeof(M) <= 4) struct ColumnCodec<M> {
    static constexpr ColumnType Type = ColumnType::Integer;
    static void Bind(SqliteStatement& s, int i, const M& v) { s.BindInt64(i, static_cast<int64_t>(v)); }
    static void Read(const SqliteStatement& s, int i, M& v) { v = static_cast<M>(s.GetInt64(i)); }
};
template <class M>
requires(std::is_integral_v<M> && sizeof(M) == 8) struct ColumnCodec<M> {
    static constexpr ColumnType Type = ColumnType::BigInt;
    static void Bind(SqliteStatement& s, int i, const M& v) { s.BindInt64(i, static_cast<int64_t>(v)); }
    static void Read(const SqliteStatement& s, int i, M& v) { v = static_cast<M>(s.GetInt64(i)); }
};
template <>
struct ColumnCodec<bool> {
    static constexpr ColumnType Type = ColumnType::Integer;
    static void Bind(SqliteStatement& s, int i, const bool& v) { s.BindInt64(i, v ? 1 : 0); }
    static void Read(const SqliteStatement& s, int i, bool& v) { v = s.GetInt64(i) != 0; }
};
template <class M>
requires std::is_enum_v<M>
struct ColumnCodec<M> {
    static constexpr ColumnType Type = ColumnType::Integer;
    static void Bind(SqliteStatement& s, int i, const M& v) { s.BindInt64(i, static_cast<int64_t>(v)); }
    static void Read(const SqliteStatement& s, int i, M& v) { v = static_cast<M>(s.GetInt64(i)); }
};
template <class M>
requires std::is_floating_point_v<M>
struct ColumnCodec<M> {
    static constexpr ColumnType Type = ColumnType::Float;
    static void Bind(SqliteStatement& s, int i, const M& v) { s.BindDouble(i, static_cast<double>(v)); }
    static void Read(const SqliteStatement& s, int i, M& v) { v = static_cast<M>(s.GetDouble(i)); }
};
template <>
struct ColumnCodec<std::string> {
    static constexpr ColumnType Type = ColumnType::Varchar;
    static void Bind(SqliteStatement& s, int i, const std::string& v) { s.BindText(i, v); }
    static void Read(const SqliteStatement& s, int i, std::string& v) { v = s.GetText(i); }
};
template <>
struct ColumnCodec<KVKit::DateTime> {
    static constexpr ColumnType Type = ColumnType::DateTime;
    static void Bind(SqliteStatement& s, int i, const KVKit::DateTime& v) { s.BindText(i, DateTimeText::ToSql(v)); }
    static void Read(const SqliteStatement& s, int i, KVKit::DateTime& v) {
        auto parsed = DateTimeText::ParseSql(s.GetText(i));
        v = parsed ? *parsed : KVKit::DateTime();
    }
};

struct ColumnInfo {
    std::string Name;
    ColumnType Type;
    bool PrimaryKey;
    std::function<void(const void* row, SqliteStatement&, int index)> Bind;
    std::function<void(void* row, const SqliteStatement&, int index)> Read;
};

// The mapping of one row type to one table: its name, its columns in declaration order with
// their SQL types, and the primary key. Result records of queries use the same description.
class TableInfo {
public:
    TableInfo(std::string name, std::string fullName) : name_(std::move(name)), fullName_(std::move(fullName)) {}
    virtual ~TableInfo() = default;

    const std::string& Name() const { return name_; }
    // The row type's qualified name, used as the row's text form in log messages.
    const std::string& FullName() const { return fullName_; }
    const std::vector<ColumnInfo>& Columns() const { return columns_; }
    const ColumnInfo* PrimaryKey() const;

    // create table if not exists "T"("a" integer primary key, "b" varchar)
    std::string CreateTableSql() const;
    // alter table "T" add column "c" float
    std::string AddColumnSql(const ColumnInfo& column) const;
    // Built once per table: writes use it as the key of their prepared statement.
    const std::string& InsertOrReplaceSql() const;
    std::string DeleteByKeySql() const;

    // Binds every column value of the row to parameters 1..n in column order.
    void BindRow(const void* row, SqliteStatement& statement) const;
    // Fills the row from the current result row by column name; columns the result lacks stay
    // at the row's zero values.
    void FillRow(void* row, const SqliteStatement& statement) const;

    static const char* TypeName(ColumnType type);
    static std::string Quote(const std::string& identifier);

protected:
    std::vector<ColumnInfo> columns_;

private:
    std::string name_;
    std::string fullName_;
    mutable std::string insertSql_;
};

template <class T>
class Table : public TableInfo {
public:
    using TableInfo::TableInfo;

    // B is T or a base of T, so that members a row type inherits can be columns too.
    template <class M, class B>
    requires std::is_base_of_v<B, T> Table& Column(std::string name, M B::*member, bool primaryKey = false) {
        using Codec = ColumnCodec<M>;
        columns_.push_back(ColumnInfo{std::move(name), Codec::Type, primaryKey,
                                      [member](const void* row, SqliteStatement& s, int i) {
                                          Codec::Bind(s, i, static_cast<const T*>(row)->*member);
                                      },
                                      [member](void* row, const SqliteStatement& s, int i) {
                                          Codec::Read(s, i, static_cast<T*>(row)->*member);
                                      }});
        return *this;
    }
    template <class M, class B>
    requires std::is_base_of_v<B, T> Table& PrimaryKey(std::string name, M B::*member) {
        return Column(std::move(name), member, true);
    }
};

}  // namespace Quintara::Persistence
