#include <sqlite3.h>

#include <cctype>
#include <unordered_map>

#include "service/sql_db.h"

namespace service {
namespace {

// "$1" -> "?1": SQLite's numbered parameters keep the index that the statement names.
std::string SqliteParams(const std::string& sql) {
  std::string out = sql;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '$' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) out[i] = '?';
  }
  return out;
}

// SQLite keeps memory statistics under one lock of the whole process, which every statement
// of every connection takes; the service reads none of them. Set once, before the library's
// first use (later it is refused, and the statistics stay on).
void LeaveOutSqliteMemoryStatistics() {
  static const bool once = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)once;
}

class SqliteDb : public SqlDb {
 public:
  // A reader is opened on an existing store and only reads (query_only), so a fault in the
  // store's code cannot write through it. Each connection is used by one thread at a time
  // (the store's lock or its reader pool sees to that), so SQLite's own lock is left out.
  SqliteDb(const std::string& path, bool reader) : path_(path) {
    LeaveOutSqliteMemoryStatistics();
    const int flags = reader ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX
                             : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreError("cannot open the SQLite store " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    if (reader) {
      ExecScript("PRAGMA query_only=ON;");
    } else {
      ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
  }
  ~SqliteDb() override {
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    std::vector<SqlRow> rows;
    Run(sql, params, &rows);
    return rows;
  }

  int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    Run(sql, params, nullptr);
    return sqlite3_changes(db_);
  }

  std::unique_ptr<SqlDb> OpenReader() const override { return std::make_unique<SqliteDb>(path_, true); }

  void ExecScript(const std::string& sql) override {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string why = err ? err : "unknown error";
      sqlite3_free(err);
      throw StoreError("SQLite: " + why);
    }
  }

 private:
  void Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) {
    sqlite3_stmt* st = Prepared(sql);
    // The statement goes back to the cache reset and unbound whatever happens here.
    struct ResetAfterUse {
      sqlite3_stmt* s;
      ~ResetAfterUse() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } resetAfterUse{st};
    for (size_t i = 0; i < params.size(); ++i) {
      const int idx = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(params[i])) {
        rc = sqlite3_bind_null(st, idx);
      } else if (const auto* n = std::get_if<int64_t>(&params[i])) {
        rc = sqlite3_bind_int64(st, idx, *n);
      } else {
        const auto& s = std::get<std::string>(params[i]);
        rc = sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) throw StoreError(std::string("SQLite bind: ") + sqlite3_errmsg(db_));
    }
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw StoreError(std::string("SQLite step: ") + sqlite3_errmsg(db_));
      if (!rows) continue;
      SqlRow row;
      const int n = sqlite3_column_count(st);
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          row.emplace_back(std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, c))));
        }
      }
      rows->push_back(std::move(row));
    }
  }

  // Statements are prepared once per SQL text (the texts are the store's fixed ones).
  sqlite3_stmt* Prepared(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    const std::string text = SqliteParams(sql);
    if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, st);
    return st;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlDb> OpenSqliteDb(const std::string& path) { return std::make_unique<SqliteDb>(path, false); }

}  // namespace service
