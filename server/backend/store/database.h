// An SQLite file. Statements are literals and every value is bound, so no input can change what one does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

// The text of a statement. Only a literal converts to it.
struct Sql {
    consteval Sql(const char* text) : Text(text) {}
    const char* Text;
};

class Database {
public:
    // Null binds as NULL.
    using Value = std::variant<std::int64_t, std::string, std::nullptr_t>;

    struct Row {
        std::int64_t Integer(std::size_t column) const { return std::get<std::int64_t>(Values.at(column)); }
        const std::string& Text(std::size_t column) const { return std::get<std::string>(Values.at(column)); }
        std::vector<Value> Values;
    };

    // Rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        Transaction(const Transaction&) = delete;
        ~Transaction();
        void Commit();

    private:
        Database& _database;
    };

    // An empty path keeps everything in memory. Every failure, here and below, throws.
    explicit Database(const std::filesystem::path& file);

    void RunScript(Sql script);
    // NULL reads as the empty text.
    std::vector<Row> Query(Sql statement, const std::vector<Value>& values = {});
    // Answers how many rows changed.
    int Execute(Sql statement, const std::vector<Value>& values = {});

private:
    struct Closer {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3_stmt* Prepared(Sql statement);
    void Check(int status) const;

    std::unique_ptr<sqlite3, Closer> _connection;
    std::map<const char*, std::unique_ptr<sqlite3_stmt, Closer>> _statements;
};

}  // namespace Server
