#include "engine/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Marks the file as ours ("BWPF") so that a foreign SQLite file is never mistaken for a
// store, and numbers the layout so a later one can migrate instead of guessing.
constexpr int32_t kApplicationId = 0x42575046;
constexpr int32_t kSchemaVersion = 1;

// Stored type codes. A float NaN is stored as NULL, because SQLite turns a bound NaN into
// NULL anyway; a float row with a NULL value therefore reads back as NaN.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// The table exactly as SQLite keeps its text in sqlite_master: a store whose table differs
// in anything (a constraint, a collation) may refuse every write, so it is not ours.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (1, 2, 3)),"
    " value)";
constexpr const char* kSchemaPragmas =
    "PRAGMA application_id = 1113018438;"
    "PRAGMA user_version = 1;";
static_assert(kApplicationId == 1113018438, "kSchemaPragmas spells the application id");

// Waiting for a lock only matters when another process holds the file (a second instance
// of the game); a short wait beats failing at once.
constexpr int kBusyTimeoutMs = 2000;

using ValueMap = std::map<std::string, PrefValue, std::less<>>;

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// What one attempt to open a file found. Unwritable: the file may be read but not written
// (a read-only file, a folder where the journal cannot be made).
enum class Outcome { Ok, Corrupt, Unwritable, Failed };

bool IsUnwritableCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// A file name as an SQLite URI path: the characters that a URI gives a meaning are escaped.
std::string UriPath(const std::filesystem::path& p) {
  std::string out = "file:";
  for (const char c : std::filesystem::absolute(p).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsCorruptionCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(const std::filesystem::path& p) {
  return "\"" + p.string() + "\"";
}

// Moves from to to unless to exists; false with errno set otherwise (EEXIST when taken).
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return true;
    const int saved = errno;
    unlink(to.c_str());
    errno = saved;
    return false;
  }
  if (errno == EEXIST) return false;
  // No hard links either (some FUSE and FAT mounts): check, then rename. The window between
  // the two is only open to another process creating that very aside name.
  std::error_code ec;
  if (std::filesystem::exists(to, ec)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames a bad store (and any journal files beside it) to a fresh aside name, never over
// an existing file. Answers the aside path, or empty with error set.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
  const std::string base = path.string() + ".corrupt-" + TimeStamp();
  std::string aside;
  for (int n = 1; n <= 1000; ++n) {
    const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (MoveNoReplace(path.string(), candidate)) {
      aside = candidate;
      break;
    }
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return {};
    }
  }
  if (aside.empty()) {
    error = "no free aside name";
    return {};
  }
  // A journal left beside the bad file belongs to it; a fresh store must not replay it.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string companion = path.string() + suffix;
    std::error_code ec;
    if (!std::filesystem::exists(companion, ec)) continue;
    if (!MoveNoReplace(companion, aside + suffix)) {
      Debug::LogWarning("prefs: could not move " + Quoted(companion) +
                        " aside: " + std::strerror(errno));
    }
  }
  return aside;
}

}  // namespace

struct PrefsDb {
  sqlite3* handle = nullptr;
  Stmt upsert;
  Stmt erase;
  Stmt clear;

  ~PrefsDb() {
    upsert.reset();
    erase.reset();
    clear.reset();
    sqlite3_close(handle);
  }

  std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

  // Runs fixed SQL that takes no values.
  int Exec(const char* sql) const { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }

  int Prepare(const char* sql, Stmt& out) const {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
  }

  // A pragma or query answering one integer.
  int QueryInt(const char* sql, int64_t& out) const {
    Stmt stmt;
    int rc = Prepare(sql, stmt);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
  }

  int QueryTexts(const char* sql, int column, std::vector<std::string>& out) const {
    Stmt stmt;
    int rc = Prepare(sql, stmt);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), column));
      out.emplace_back(text ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

namespace {

struct Attempt {
  Outcome outcome = Outcome::Failed;
  bool created = false;
  std::string message;
  std::unique_ptr<PrefsDb> db;
  ValueMap values;
};

// Opens and checks one file; touches nothing on disk beyond what SQLite itself does on open,
// except creating the schema in an empty database. readOnly only reads what is there: for a
// file that cannot be written, so the player's saved values are still shown.
Attempt TryOpen(const std::filesystem::path& path, bool readOnly = false) {
  Attempt a;
  auto db = std::make_unique<PrefsDb>();
  int rc = sqlite3_open_v2(path.c_str(), &db->handle,
                           readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (readOnly && rc == SQLITE_OK) {
    // A store in WAL mode needs its shared-memory file even to be read; where that cannot be
    // made, the file is read as it stands (immutable), which is what a clean exit left in it.
    int64_t probe = 0;
    if (db->QueryInt("SELECT count(*) FROM sqlite_master", probe) != SQLITE_OK) {
      db = std::make_unique<PrefsDb>();
      rc = sqlite3_open_v2((UriPath(path) + "?immutable=1").c_str(), &db->handle,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
  }
  // Classifies a failed step: damage leads to the file being set aside, a refused write to
  // reading it read-only, anything else (locks, I/O) leaves it alone.
  auto fail = [&](int code, const std::string& what) {
    a.outcome = IsCorruptionCode(code)                 ? Outcome::Corrupt
                : !readOnly && IsUnwritableCode(code) ? Outcome::Unwritable
                                                      : Outcome::Failed;
    const std::string why = db->handle ? db->Error() : std::string(sqlite3_errstr(code));
    // A refused write is not a read problem, whatever step met it first.
    a.message = a.outcome == Outcome::Unwritable ? "the file or its folder cannot be written (" + why + ")"
                                                  : what + ": " + why;
    return std::move(a);
  };
  auto corrupt = [&](const std::string& what) {
    a.outcome = Outcome::Corrupt;
    a.message = what;
    return std::move(a);
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
  // SQLite quietly falls back to read-only for a file it may not write; every flush would
  // then fail, so refuse the file now while the caller can still say so.
  if (!readOnly && sqlite3_db_readonly(db->handle, "main") == 1) {
    a.outcome = Outcome::Unwritable;
    a.message = "the file is read-only";
    return a;
  }
  sqlite3_extended_result_codes(db->handle, 1);
  sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);

  std::vector<std::string> report;
  rc = db->QueryTexts("PRAGMA integrity_check", 0, report);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the file");
  if (report.size() != 1 || report[0] != "ok")
    return corrupt("integrity check failed: " + (report.empty() ? std::string("?") : report[0]));

  int64_t appId = 0, version = 0, objects = 0;
  if ((rc = db->QueryInt("PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = db->QueryInt("PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = db->QueryInt("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
    return fail(rc, "cannot read the schema");

  if (objects == 0 && appId == 0 && version == 0 && readOnly) {
    // An empty file read read-only holds no values.
    a.outcome = Outcome::Ok;
    a.db = std::move(db);
    return a;
  }
  if (objects == 0 && appId == 0 && version == 0) {
    rc = db->Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = db->Exec(kCreateTable);
    if (rc == SQLITE_OK) rc = db->Exec(kSchemaPragmas);
    if (rc == SQLITE_OK) rc = db->Exec("COMMIT");
    if (rc != SQLITE_OK) {
      a.outcome = Outcome::Failed;
      a.message = "cannot create the store: " + db->Error();
      db->Exec("ROLLBACK");
      return a;
    }
    a.created = true;
  } else {
    if (appId != kApplicationId) return corrupt("a foreign SQLite file, not a preference store");
    if (version != kSchemaVersion)
      return corrupt("unknown store layout version " + std::to_string(version));
    std::vector<std::string> columns;
    rc = db->QueryTexts("PRAGMA table_info(prefs)", 1, columns);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
    if (columns != std::vector<std::string>{"key", "type", "value"})
      return corrupt("wrong schema: table \"prefs\" missing or of another shape");
    // Same columns are not enough: another constraint or a trigger could turn every flush
    // into a failure while the file still looked like a store.
    std::vector<std::string> table;
    int64_t triggers = 0;
    if ((rc = db->QueryTexts("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", 0,
                             table)) != SQLITE_OK ||
        (rc = db->QueryInt("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", triggers)) != SQLITE_OK)
      return fail(rc, "cannot read the schema");
    if (table != std::vector<std::string>{kCreateTable} || triggers != 0)
      return corrupt("wrong schema: table \"prefs\" is not the store's own");
  }

  // WAL with synchronous=FULL: a commit is one append and one fsync of the log, and it is
  // durable when COMMIT returns. If WAL is unavailable (no shared memory on this file
  // system) the rollback journal with FULL sync is just as durable, only slower.
  if (!readOnly) {
    std::vector<std::string> mode;
    rc = db->QueryTexts("PRAGMA journal_mode = WAL", 0, mode);
    if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
    if (mode.empty() || mode[0] != "wal")
      Debug::LogWarning("prefs: WAL journal unavailable for " + Quoted(path) +
                        ", using the rollback journal");
    rc = db->Exec("PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) return fail(rc, "cannot set the sync mode");
  }

  Stmt load;
  rc = db->Prepare("SELECT key, type, value FROM prefs", load);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the values");
  while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = load.get();
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return corrupt("a key is not text");
    const auto* keyData = static_cast<const char*>(sqlite3_column_blob(s, 0));
    std::string key(keyData ? keyData : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    const int type = sqlite3_column_int(s, 1);
    const int stored = sqlite3_column_type(s, 2);
    if (type == kTypeInt && stored == SQLITE_INTEGER) {
      const int64_t v = sqlite3_column_int64(s, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return corrupt("integer out of range for key \"" + key + "\"");
      a.values.emplace(std::move(key), static_cast<int32_t>(v));
    } else if (type == kTypeFloat && (stored == SQLITE_FLOAT || stored == SQLITE_NULL)) {
      const float v = stored == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_column_double(s, 2));
      a.values.emplace(std::move(key), v);
    } else if (type == kTypeString && stored == SQLITE_TEXT) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 2));
      a.values.emplace(
          std::move(key),
          std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
    } else {
      return corrupt("value of the wrong kind for key \"" + key + "\"");
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, "cannot read the values");
  load.reset();
  if (readOnly) {
    a.outcome = Outcome::Ok;
    a.db = std::move(db);
    return a;
  }

  if ((rc = db->Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                        db->upsert)) != SQLITE_OK ||
      (rc = db->Prepare("DELETE FROM prefs WHERE key = ?1", db->erase)) != SQLITE_OK ||
      (rc = db->Prepare("DELETE FROM prefs", db->clear)) != SQLITE_OK)
    return fail(rc, "cannot prepare the store");

  a.outcome = Outcome::Ok;
  a.db = std::move(db);
  return a;
}

}  // namespace

std::string_view PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
    case PrefType::Absent:
      return "absent";
  }
  return "absent";
}

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  Close();
}

PrefsOpenResult PrefsStore::Open(const std::filesystem::path& path) {
  Close();
  PrefsOpenResult result;
  auto failed = [&](const std::string& why) {
    result.status = PrefsOpenStatus::Failed;
    result.error = why;
    notSaved_ = Quoted(path) + " cannot be used: " + why;
    Debug::LogError("prefs: cannot use " + Quoted(path) + ": " + why +
                    "; preferences are kept in memory only");
    return result;
  };

  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return failed("cannot create its directory: " + ec.message());
  }
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return failed("not a regular file");
  // SQLite takes an empty file for a new database; the player should still hear of it, as
  // an empty store where one was expected means the saved values are gone.
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 && !ec)
    Debug::LogWarning("prefs: " + Quoted(path) + " is empty (0 bytes); starting a new store in it");

  Attempt attempt = TryOpen(path);
  if (attempt.outcome == Outcome::Unwritable) {
    // Read what can be read and keep it in memory: the saved gold and levels are shown, and
    // the player is told that changes will not be saved.
    Attempt reading = TryOpen(path, true);
    if (reading.outcome != Outcome::Ok)
      return failed(attempt.message + "; reading it failed too: " + reading.message);
    reading.db.reset();
    values_ = std::move(reading.values);
    result.status = PrefsOpenStatus::ReadOnly;
    result.error = attempt.message;
    notSaved_ = Quoted(path) + ": " + attempt.message;
    Debug::LogError("prefs: read " + Quoted(path) + ", but " + attempt.message +
                    "; changes will not be saved");
    return result;
  }
  if (attempt.outcome == Outcome::Failed) return failed(attempt.message);
  if (attempt.outcome == Outcome::Corrupt) {
    attempt.db.reset();  // the file must be closed before it is renamed
    std::string moveError;
    result.asidePath = MoveAside(path, moveError);
    if (result.asidePath.empty())
      return failed("the file is damaged (" + attempt.message + ") and could not be moved aside (" +
                    moveError + "), so it was left as it is");
    Debug::LogError("prefs: " + Quoted(path) + " is damaged (" + attempt.message +
                    "); kept it as " + Quoted(result.asidePath) + " and started a fresh store");
    const std::string damage = attempt.message;
    attempt = TryOpen(path);
    // asidePath stays set: the bad file was moved even if the fresh store cannot be made.
    if (attempt.outcome != Outcome::Ok)
      return failed("cannot create a fresh store: " + attempt.message);
    result.status = PrefsOpenStatus::Recovered;
    result.error = damage;
  } else {
    result.status = attempt.created ? PrefsOpenStatus::Created : PrefsOpenStatus::Opened;
  }
  db_ = std::move(attempt.db);
  values_ = std::move(attempt.values);
  path_ = path;
  notSaved_.clear();
  return result;
}

std::string PrefsStore::NotSavedReason() const {
  if (db_) return "";
  return notSaved_.empty() ? "no store file is open" : notSaved_;
}

bool PrefsStore::Close() {
  const bool flushed = Flush();
  CloseDb();
  notSaved_.clear();
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  path_.clear();
  return flushed;
}

void PrefsStore::CloseDb() {
  db_.reset();
}

namespace {
// The same type and the same value, floats bit for bit (so -0 is not 0, and a NaN is only
// itself): what the file holds for the key would not change.
bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}
}  // namespace

void PrefsStore::Set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // Writers save whole records on a timer whether or not they changed; a value set to
    // what it already holds leaves nothing new to write (a key still pending stays pending).
    if (SamePrefValue(it->second, value)) return;
    it->second = std::move(value);
  }
  dirty_.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}
void PrefsStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

std::optional<PrefValue> PrefsStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

PrefType PrefsStore::Type(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return PrefType::Absent;
  switch (it->second.index()) {
    case 0:
      return PrefType::Int;
    case 1:
      return PrefType::Float;
    default:
      return PrefType::String;
  }
}

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool PrefsStore::Flush() {
  if (!db_ || !HasUnflushedChanges()) return true;
  PrefsDb& db = *db_;
  int rc = db.Exec("BEGIN IMMEDIATE");
  auto step = [&](sqlite3_stmt* s) {
    const int r = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return r == SQLITE_DONE ? SQLITE_OK : r;
  };
  if (rc == SQLITE_OK && clearAll_) rc = step(db.clear.get());
  for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
    auto it = values_.find(*key);
    const auto keySize = static_cast<int>(key->size());
    if (it == values_.end()) {
      sqlite3_bind_text(db.erase.get(), 1, key->data(), keySize, SQLITE_STATIC);
      rc = step(db.erase.get());
      continue;
    }
    sqlite3_stmt* s = db.upsert.get();
    sqlite3_bind_text(s, 1, key->data(), keySize, SQLITE_STATIC);
    if (const auto* i = std::get_if<int32_t>(&it->second)) {
      sqlite3_bind_int(s, 2, kTypeInt);
      sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_int(s, 2, kTypeFloat);
      if (std::isnan(*f))
        sqlite3_bind_null(s, 3);
      else
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(it->second);
      sqlite3_bind_int(s, 2, kTypeString);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    rc = step(s);
  }
  if (rc == SQLITE_OK) rc = db.Exec("COMMIT");
  if (rc != SQLITE_OK) {
    const std::string why = db.Error();
    if (!sqlite3_get_autocommit(db.handle)) db.Exec("ROLLBACK");
    Debug::LogError("prefs: writing " + Quoted(path_) + " failed: " + why +
                    "; the changes stay pending");
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  return true;
}

PrefsStore& PlayerPrefs::Store() {
  // The log is touched first so that it is constructed first and destroyed last: the store's
  // closing flush at process exit may still need to log.
  static const int64_t logReady = Debug::NextLine();
  (void)logReady;
  static PrefsStore store;
  return store;
}

}  // namespace engine
