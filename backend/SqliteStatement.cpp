/*
 * Wraps the SQLite calls that prepare, bind, step and read one statement, and gathers their result
 * codes into a single sticky flag. The Bind overloads note a failure in _failed and return the
 * statement, so a chain runs on and the following Run or Next reports it. Run discards rows and
 * resets afterwards; Next leaves a row open for the Column methods until the next step or Reset.
 */
#include "backend/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace dusk::backend {

// The length is passed because a string_view need not end in a zero byte. SQL text that holds no
// statement prepares without an error but leaves _stmt null, so Valid() is false then too.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_stmt);
}

// The source gives up its handle; otherwise both destructors would finalise it.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _db(std::exchange(other._db, nullptr)),
      _stmt(std::exchange(other._stmt, nullptr)),
      _failed(std::exchange(other._failed, false)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(_stmt);
        _db = std::exchange(other._db, nullptr);
        _stmt = std::exchange(other._stmt, nullptr);
        _failed = std::exchange(other._failed, false);
    }
    return *this;
}

void SqliteStatement::Check(int rc) {
    if (rc != SQLITE_OK) _failed = true;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go away.
    // A null pointer would bind NULL, so an empty view always points at "".
    Check(sqlite3_bind_text(_stmt, index, text.data() ? text.data() : "",
                            static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(_stmt, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    Check(sqlite3_bind_double(_stmt, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::optional<std::string>& text) {
    return text ? Bind(index, std::string_view(*text)) : BindNull(index);
}

SqliteStatement& SqliteStatement::Bind(int index, const std::optional<double>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    Check(sqlite3_bind_null(_stmt, index));
    return *this;
}

bool SqliteStatement::Run() {
    bool ok = !_failed && _stmt;
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(_stmt)) == SQLITE_ROW) {
        }
        ok = rc == SQLITE_DONE;
    }
    // Clears _failed as well, so a bad bind spoils one run and not the next. Callers must use the
    // return value, because Failed() is false from here on.
    Reset();
    return ok;
}

bool SqliteStatement::Next() {
    if (_failed || !_stmt) return false;
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    // Stays set until Reset, which lets a caller tell an error from the end of the rows after its
    // loop.
    if (rc != SQLITE_DONE) _failed = true;
    return false;
}

void SqliteStatement::Reset() {
    if (!_stmt) return;
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
    _failed = false;
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(_stmt, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(_stmt, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    if (!text) return {};
    // The size is asked for after the text, so it counts the bytes of the UTF-8 form just fetched,
    // including any zero bytes inside it.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)));
}

std::optional<std::string> SqliteStatement::ColumnOptionalText(int column) const {
    // Checked before the value is read, because ColumnText and ColumnDouble turn NULL into an
    // empty string and 0.
    if (sqlite3_column_type(_stmt, column) == SQLITE_NULL) return std::nullopt;
    return ColumnText(column);
}

std::optional<double> SqliteStatement::ColumnOptionalDouble(int column) const {
    if (sqlite3_column_type(_stmt, column) == SQLITE_NULL) return std::nullopt;
    return ColumnDouble(column);
}

std::string SqliteStatement::LastError() const {
    return _db ? sqlite3_errmsg(_db) : "no database";
}

bool SqliteExec(sqlite3* db, const std::string& sql, std::string* error) {
    char* message = nullptr;
    // Runs the statements in the text in order and stops at the first error. Earlier ones keep
    // their effect unless the caller has opened a transaction to roll back.
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

}  // namespace dusk::backend
