/*
 * Runs SQL on one SQLite connection. Query does the work: Prepared finds or compiles the
 * statement, Bind fills its parameters, and ReadColumn copies each row out. Execute goes through
 * Query, and a Transaction begins and commits through Execute. Failed calls end in Check, which
 * throws with SQLite's own message.
 */
#include "server/backend/store/database.h"

#include <sqlite3.h>

#include "platform/base/errors.h"

namespace Server {
namespace {

constexpr int BusyMilliseconds = 2000;

int Bind(sqlite3_stmt* statement, int index, const Database::Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *number);
    if (std::holds_alternative<std::nullptr_t>(value)) return sqlite3_bind_null(statement, index);
    const std::string& text = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive the call.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Only integers stay numbers. Other types are read as text, and NULL, for which SQLite gives a
// null pointer, as the empty text.
Database::Value ReadColumn(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER)
        return std::int64_t{sqlite3_column_int64(statement, column)};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

// sqlite3_close refuses while statements are open. The header declares _statements after
// _connection, so they are destroyed first; keep that order.
void Database::Closer::operator()(sqlite3* connection) const { sqlite3_close(connection); }

void Database::Closer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Database::Database(const std::filesystem::path& file) {
    sqlite3* connection = nullptr;
    const int status = sqlite3_open(file.empty() ? ":memory:" : file.c_str(), &connection);
    // SQLite can give a handle even when opening fails. It is stored before the check so that
    // Check can read the message from it and it still gets closed.
    _connection.reset(connection);
    Check(status);
    sqlite3_busy_timeout(connection, BusyMilliseconds);
    // An answered request must survive a power cut.
    RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
}

void Database::RunScript(Sql script) { Check(sqlite3_exec(_connection.get(), script.Text, nullptr, nullptr, nullptr)); }

std::vector<Database::Row> Database::Query(Sql statement, const std::vector<Value>& values) {
    // Resets the statement on each way out, exceptions included, so that the cached statement can
    // be bound again and holds no lock. The cache, not this pointer, owns it.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> running(Prepared(statement), sqlite3_reset);
    int index = 0;
    // SQLite numbers parameters from 1, hence the increment before use.
    for (const Value& value : values) Check(Bind(running.get(), ++index, value));

    std::vector<Row> rows;
    int status = SQLITE_OK;
    while ((status = sqlite3_step(running.get())) == SQLITE_ROW) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(running.get()); ++column)
            row.Values.push_back(ReadColumn(running.get(), column));
    }
    Check(status);
    return rows;
}

int Database::Execute(Sql statement, const std::vector<Value>& values) {
    Query(statement, values);
    // SQLite counts for the latest INSERT, UPDATE or DELETE, so the number means nothing after
    // other statements, such as BEGIN.
    return sqlite3_changes(_connection.get());
}

sqlite3_stmt* Database::Prepared(Sql statement) {
    // The key is the literal's address, not its text; equal texts at two addresses are merely
    // compiled twice. A failed compile leaves a null entry, which the next call tries again.
    auto& cached = _statements[statement.Text];
    if (!cached) {
        sqlite3_stmt* prepared = nullptr;
        Check(sqlite3_prepare_v2(_connection.get(), statement.Text, -1, &prepared, nullptr));
        cached.reset(prepared);
    }
    return cached.get();
}

void Database::Check(int status) const {
    if (status == SQLITE_OK || status == SQLITE_DONE) return;
    throw Engine::InvalidOperationError(std::string("Database: ") + sqlite3_errmsg(_connection.get()));
}

// IMMEDIATE takes the write lock at once, so any wait for another writer comes here and not
// halfway through. A second transaction inside the first fails, as SQLite does not nest BEGIN.
Database::Transaction::Transaction(Database& database) : _database(database) { _database.Execute("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    sqlite3* connection = _database._connection.get();
    // Autocommit is back on after a commit, or when SQLite has itself rolled back, and then there
    // is nothing to undo. The result is ignored because a destructor must not throw.
    if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::Commit() { _database.Execute("COMMIT"); }

}  // namespace Server
