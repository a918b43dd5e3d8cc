#pragma once
// One small interface over the two stores. Statements are written once with $1, $2, ...
// placeholders and always run prepared with bound parameters; outside input never becomes
// part of the SQL text.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace service {

class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

enum class SqlDialect { Sqlite, Postgres };

class SqlDb {
 public:
  virtual ~SqlDb() = default;
  virtual SqlDialect Dialect() const = 0;
  // Runs one statement; answers its rows (RETURNING included).
  virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  // Runs one statement; answers the number of rows it changed.
  virtual int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  // Runs fixed statements without parameters (the schema).
  virtual void ExecScript(const std::string& sql) = 0;
  // A further connection to the same database, for reads that stand alone (the store keeps
  // a few, so such reads neither wait for the writer nor for each other).
  virtual std::unique_ptr<SqlDb> OpenReader() const = 0;
};

// SQLite in WAL mode at path (created when missing).
std::unique_ptr<SqlDb> OpenSqliteDb(const std::string& path);
// PostgreSQL through libpq; conninfo as libpq takes it ("host=/tmp port=5432 dbname=x").
std::unique_ptr<SqlDb> OpenPostgresDb(const std::string& conninfo);

}  // namespace service
