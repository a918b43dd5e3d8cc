#pragma once
// The preference store: string keys holding 32-bit integers, floats or strings, kept in a
// SQLite file in the user's data directory.
//
// Reads and writes go to memory; `Flush` writes every change since the last flush in one
// transaction, and once it returns true the data is on disk and survives a killed process
// (and a power loss): WAL journal with synchronous=FULL. Changes not yet flushed are lost
// if the process dies, which is why the game's writers flush explicitly.
//
// A file that is not a preference store (not a database, a foreign schema, failed integrity
// check, values of the wrong kind) is never wiped: it is renamed aside to
// "<file>.corrupt-YYYYmmdd-HHMMSS" (a numbered variant when that name is taken), the error
// goes to the engine log, and a fresh store takes its place. A file that cannot be opened
// for other reasons (permissions, locked, I/O) is left untouched and the store runs in
// memory only; one that can be read but not written is read, and its values are kept in
// memory only. Main thread only, like the rest of the engine.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

struct PrefsDb;  // the open SQLite connection and its statements (prefs_store.cpp)

enum class PrefType { Absent, Int, Float, String };

// "int", "float", "string" or "absent" (the driver's type names).
std::string_view PrefTypeName(PrefType type);

using PrefValue = std::variant<int32_t, float, std::string>;

enum class PrefsOpenStatus {
  Opened,     // an existing store was read
  Created,    // no store existed (or the file was empty); a new one was made
  Recovered,  // the file was bad: it was kept aside and a new store was made
  ReadOnly,   // the file could be read but not written: its values are kept in memory only
  Failed,     // the file could not be used and was left as it was; memory only
};

struct PrefsOpenResult {
  PrefsOpenStatus status = PrefsOpenStatus::Failed;
  // Recovered: where the bad file now lives.
  std::filesystem::path asidePath;
  // Recovered, ReadOnly and Failed: what was wrong, as logged.
  std::string error;

  // True when the store is backed by the file (Opened, Created, Recovered).
  bool Ok() const { return status != PrefsOpenStatus::Failed && status != PrefsOpenStatus::ReadOnly; }
};

class PrefsStore {
 public:
  // The file name the app uses inside the user data directory.
  static constexpr const char* kDefaultFileName = "prefs.sqlite";

  PrefsStore();
  ~PrefsStore();  // closes (and so flushes) an open file
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Closes any open file, then opens or creates the one at path (creating its directory) and
  // loads it; the store's contents become the file's. Never throws.
  PrefsOpenResult Open(const std::filesystem::path& path);
  // Flushes, closes the file and empties the store, which then works in memory only.
  // False when the final flush failed (the error is logged).
  bool Close();
  bool IsOpen() const { return db_ != nullptr; }
  // Why changes are not saved while no file is open ("" when one is).
  std::string NotSavedReason() const;
  const std::filesystem::path& Path() const { return path_; }

  // Setting a key replaces its value and its type.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // The stored value, or defaultValue when the key is absent or holds another type.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  std::optional<PrefValue> Get(std::string_view key) const;
  PrefType Type(std::string_view key) const;
  bool HasKey(std::string_view key) const { return Type(key) != PrefType::Absent; }
  size_t Count() const { return values_.size(); }

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes all changes since the last flush in one durable transaction. True when nothing
  // is left unwritten (also when there was nothing to write, or no file is open); false
  // when the write failed, in which case the changes stay pending for the next flush.
  bool Flush();
  bool HasUnflushedChanges() const { return clearAll_ || !dirty_.empty(); }

 private:
  void Set(std::string_view key, PrefValue value);
  void CloseDb();

  std::map<std::string, PrefValue, std::less<>> values_;
  // Keys changed or deleted since the last flush; clearAll_ means the file's table must be
  // emptied first (a DeleteAll that has not reached the file yet).
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
  std::unique_ptr<PrefsDb> db_;
  std::filesystem::path path_;
  std::string notSaved_;
};

// The process-wide store (Unity-style statics). Works in memory until the app (or a test)
// opens a file; Close goes back to memory only.
class PlayerPrefs {
 public:
  static PrefsOpenResult Open(const std::filesystem::path& path) { return Store().Open(path); }
  static bool Close() { return Store().Close(); }
  static bool IsOpen() { return Store().IsOpen(); }

  static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
  }
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
    return Store().GetInt(key, defaultValue);
  }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }
  static PrefType Type(std::string_view key) { return Store().Type(key); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  // Same as PrefsStore::Flush.
  static bool Save() { return Store().Flush(); }

  static PrefsStore& Store();
};

}  // namespace engine
