#pragma once
// One prepared SQLite statement, owned (finalised on destruction). Values are
// always bound as parameters ("?1"), never spliced into the SQL text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace dusk::backend {

class SqliteStatement {
public:
    SqliteStatement() = default;
    /// Prepares `sql` on `db`; check Valid(), and LastError() for the reason.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return _stmt != nullptr; }

    /// Parameters are numbered from 1. A failed bind makes the next Run()/Next() fail.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, const std::string& text) {
        return Bind(index, std::string_view(text));
    }
    SqliteStatement& Bind(int index, const char* text) {
        return Bind(index, std::string_view(text));
    }
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, const std::optional<std::string>& text);
    SqliteStatement& Bind(int index, const std::optional<double>& value);
    SqliteStatement& BindNull(int index);

    /// Steps a statement that returns no rows to completion, then resets it for reuse.
    bool Run();
    /// Steps once: true while a row is there to read; false at the end or on an error
    /// (then Failed() is true). Call Reset() before binding again.
    bool Next();
    bool Failed() const { return _failed; }
    /// Resets the statement and clears its bindings.
    void Reset();

    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;
    std::optional<std::string> ColumnOptionalText(int column) const;
    std::optional<double> ColumnOptionalDouble(int column) const;

    /// The database's message for the last failure.
    std::string LastError() const;

private:
    void Check(int rc);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
    bool _failed = false;
};

/// Runs SQL text without parameters (schema steps, pragmas, BEGIN/COMMIT); false with
/// `error` set on failure.
bool SqliteExec(sqlite3* db, const std::string& sql, std::string* error = nullptr);

}  // namespace dusk::backend
