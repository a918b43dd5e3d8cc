/*
 * Runs SQL over a libpq connection that each object opens in its constructor and closes in its
 * destructor. Query and Exec go through Run, which binds the parameters and hands back a result
 * they must free, while ExecScript sends bare text that may hold several statements. Failed
 * connections and statements surface as StoreError. A reader is a second connection opened from
 * the same conninfo.
 */
#include <libpq-fe.h>

#include "service/sql_db.h"

namespace service {
namespace {

class PostgresDb : public SqlDb {
 public:
  explicit PostgresDb(const std::string& conninfo) : conninfo_(conninfo), conn_(PQconnectdb(conninfo.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to the connection, so it is copied before PQfinish frees it. The
      // destructor does not run after a throw here, hence the explicit finish.
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw StoreError("cannot reach the PostgreSQL store: " + why);
    }
    ExecScript("SET client_min_messages TO WARNING");
  }
  ~PostgresDb() override { PQfinish(conn_); }
  PostgresDb(const PostgresDb&) = delete;
  PostgresDb& operator=(const PostgresDb&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::Postgres; }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    PGresult* res = Run(sql, params);
    std::vector<SqlRow> rows;
    const int n = PQntuples(res);
    const int cols = PQnfields(res);
    for (int r = 0; r < n; ++r) {
      SqlRow row;
      for (int c = 0; c < cols; ++c) {
        // PQgetvalue gives an empty string for NULL as well, so this test is what keeps NULL apart
        // from empty text.
        if (PQgetisnull(res, r, c)) {
          row.emplace_back(std::nullopt);
        } else {
          row.emplace_back(std::string(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    PQclear(res);
    return rows;
  }

  int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    PGresult* res = Run(sql, params);
    const char* changed = PQcmdTuples(res);
    // A command that counts no rows, such as BEGIN, gives an empty string, which stoll would
    // reject; an UPDATE that changes one row gives "1".
    const int64_t n = (changed && *changed) ? std::stoll(changed) : 0;
    PQclear(res);
    return n;
  }

  std::unique_ptr<SqlDb> OpenReader() const override {
    auto reader = std::make_unique<PostgresDb>(conninfo_);
    reader->ExecScript("SET default_transaction_read_only TO on");
    return reader;
  }

  void ExecScript(const std::string& sql) override {
    PGresult* res = PQexec(conn_, sql.c_str());
    const auto st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      const std::string why = PQresultErrorMessage(res);
      PQclear(res);
      throw StoreError("PostgreSQL: " + why);
    }
    PQclear(res);
  }

 private:
  PGresult* Run(const std::string& sql, const std::vector<SqlValue>& params) {
    // Sized once, because values points into these strings and a growing vector could move them. A
    // parameter that is neither integer nor string keeps its null pointer, which libpq sends as
    // SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
      if (const auto* n = std::get_if<int64_t>(&params[i])) {
        texts[i] = std::to_string(*n);
        values[i] = texts[i].c_str();
      } else if (const auto* s = std::get_if<std::string>(&params[i])) {
        values[i] = s->c_str();
      }
    }
    PGresult* res = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0);
    const auto st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      const std::string why = PQresultErrorMessage(res);
      PQclear(res);
      throw StoreError("PostgreSQL: " + why);
    }
    return res;
  }

  std::string conninfo_;
  PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlDb> OpenPostgresDb(const std::string& conninfo) { return std::make_unique<PostgresDb>(conninfo); }

}  // namespace service
