#include "engine/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) return "<missing>";
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs fixed SQL on a file through SQLite directly, to build files the store did not write.
void RawSql(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::vector<fs::path> AsideFiles(const fs::path& store) {
  std::vector<fs::path> out;
  const std::string prefix = store.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(store.parent_path()))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  return out;
}

class TempDirTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bw_prefs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "store" / PrefsStore::kDefaultFileName;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path path_;
};

using PrefsStoreTest = TempDirTest;

// One stored value with the key it lives under.
struct Entry {
  std::string key;
  PrefValue value;
};

std::vector<Entry> SampleEntries() {
  using namespace std::string_literals;
  return {
      {"PlayerGold_", int32_t{1000}},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"ScreenDrag_x3", -12.625f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"big", std::numeric_limits<float>::max()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"Level Text", "Màn chơi"s},
      {"empty string", ""s},
      {"with nul", "a\0b"s},
      {"long", std::string(100000, 'x')},
      {"", int32_t{7}},
      {"key\0nul"s, "v"s},
      {"Ngôn ngữ", 0.5f},
  };
}

void Store(PrefsStore& store, const Entry& e) {
  if (const auto* i = std::get_if<int32_t>(&e.value))
    store.SetInt(e.key, *i);
  else if (const auto* f = std::get_if<float>(&e.value))
    store.SetFloat(e.key, *f);
  else
    store.SetString(e.key, std::get<std::string>(e.value));
}

void ExpectHolds(const PrefsStore& store, const Entry& e) {
  const std::optional<PrefValue> got = store.Get(e.key);
  ASSERT_TRUE(got.has_value()) << e.key;
  ASSERT_EQ(got->index(), e.value.index()) << e.key;
  if (const auto* f = std::get_if<float>(&e.value); f && std::isnan(*f))
    EXPECT_TRUE(std::isnan(std::get<float>(*got))) << e.key;
  else
    EXPECT_EQ(*got, e.value) << e.key;
}

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopen) {
  {
    PrefsStore store;
    EXPECT_EQ(store.Open(path_).status, PrefsOpenStatus::Created);
    for (const Entry& e : SampleEntries()) Store(store, e);
    EXPECT_TRUE(store.Close());  // Close flushes; no explicit Flush here on purpose
  }
  PrefsStore store;
  EXPECT_EQ(store.Open(path_).status, PrefsOpenStatus::Opened);
  EXPECT_EQ(store.Count(), SampleEntries().size());
  for (const Entry& e : SampleEntries()) ExpectHolds(store, e);
}

TEST_F(PrefsStoreTest, DestructionFlushes) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(path_).Ok());
    store.SetInt("SOUND_", 0);
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(path_).Ok());
  EXPECT_EQ(store.GetInt("SOUND_", 1), 0);
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesValueAndType) {
  struct Step {
    Entry entry;
    PrefType type;
  };
  const std::vector<Step> steps = {
      {{"k", int32_t{3}}, PrefType::Int},
      {{"k", 2.5f}, PrefType::Float},
      {{"k", std::string("three")}, PrefType::String},
      {{"k", int32_t{-4}}, PrefType::Int},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(PrefTypeName(step.type));
    {
      PrefsStore store;
      ASSERT_TRUE(store.Open(path_).Ok());
      Store(store, step.entry);
      EXPECT_EQ(store.Type("k"), step.type);
    }
    PrefsStore reopened;
    ASSERT_EQ(reopened.Open(path_).status, PrefsOpenStatus::Opened);
    EXPECT_EQ(reopened.Type("k"), step.type);
    ExpectHolds(reopened, step.entry);
    EXPECT_EQ(reopened.Count(), 1u);
  }
}

TEST(PrefsStore, WrongTypeOrAbsentReadsAnswerTheDefault) {
  struct Case {
    const char* name;
    std::optional<PrefValue> stored;
    int32_t asInt;
    float asFloat;
    std::string asString;
    PrefType type;
  };
  // Defaults used below: 7, 2.5, "d". No conversions between types: "12" is no int.
  const std::vector<Case> cases = {
      {"int", PrefValue{int32_t{12}}, 12, 2.5f, "d", PrefType::Int},
      {"float", PrefValue{12.0f}, 7, 12.0f, "d", PrefType::Float},
      {"string", PrefValue{std::string("12")}, 7, 2.5f, "12", PrefType::String},
      {"absent", std::nullopt, 7, 2.5f, "d", PrefType::Absent},
  };
  PrefsStore store;  // never opened: memory only behaves the same
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) Store(store, {c.name, *c.stored});
    EXPECT_EQ(store.GetInt(c.name, 7), c.asInt);
    EXPECT_EQ(store.GetFloat(c.name, 2.5f), c.asFloat);
    EXPECT_EQ(store.GetString(c.name, "d"), c.asString);
    EXPECT_EQ(store.Type(c.name), c.type);
    EXPECT_EQ(store.HasKey(c.name), c.type != PrefType::Absent);
  }
  EXPECT_EQ(PrefTypeName(PrefType::Int), "int");
  EXPECT_EQ(PrefTypeName(PrefType::Float), "float");
  EXPECT_EQ(PrefTypeName(PrefType::String), "string");
  EXPECT_EQ(PrefTypeName(PrefType::Absent), "absent");
}

TEST_F(PrefsStoreTest, DeletesReachTheFile) {
  auto reopen = [&](PrefsStore& s) {
    s.Close();
    ASSERT_EQ(s.Open(path_).status, PrefsOpenStatus::Opened);
  };
  PrefsStore store;
  ASSERT_TRUE(store.Open(path_).Ok());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetString("c", "3");
  ASSERT_TRUE(store.Flush());

  store.DeleteKey("a");
  store.DeleteKey("never there");
  store.SetInt("memory only", 5);
  store.DeleteKey("memory only");  // set and deleted between flushes: nothing to write
  reopen(store);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("memory only"));
  EXPECT_EQ(store.GetInt("b"), 2);
  EXPECT_EQ(store.GetString("c"), "3");

  // Delete all, then write again before the flush: only the new key survives.
  store.DeleteAll();
  EXPECT_EQ(store.Count(), 0u);
  store.SetInt("d", 4);
  reopen(store);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.GetInt("d"), 4);

  store.DeleteAll();
  reopen(store);
  EXPECT_EQ(store.Count(), 0u);
}

TEST_F(PrefsStoreTest, FlushWritesOnlyWhatChanged) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(path_).Ok());
  EXPECT_FALSE(store.HasUnflushedChanges());
  EXPECT_TRUE(store.Flush());
  store.SetInt("a", 1);
  EXPECT_TRUE(store.HasUnflushedChanges());
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasUnflushedChanges());
  // A second store on the same file sees flushed data without the first one closing.
  PrefsStore other;
  ASSERT_TRUE(other.Open(path_).Ok());
  EXPECT_EQ(other.GetInt("a"), 1);
}

// Writers save whole records on a timer; setting what a key already holds must not make a
// flush commit (and so wait for the disk) again, while every real change still reaches it.
TEST_F(PrefsStoreTest, SettingTheValueAKeyHoldsLeavesNothingToFlush) {
  using namespace std::string_literals;
  PrefsStore store;
  ASSERT_TRUE(store.Open(path_).Ok());
  for (const Entry& e : SampleEntries()) Store(store, e);
  store.SetFloat("zero", 0.0f);
  ASSERT_TRUE(store.Flush());
  const fs::path wal = path_.string() + "-wal";
  const auto walSize = fs::file_size(wal);
  for (const Entry& e : SampleEntries()) {
    Store(store, e);
    EXPECT_FALSE(store.HasUnflushedChanges()) << e.key;
  }
  store.SetFloat("zero", 0.0f);
  EXPECT_FALSE(store.HasUnflushedChanges());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(fs::file_size(wal), walSize) << "nothing new, nothing committed";

  // What is not the same value: another type with the same number, -0 for 0, another string.
  struct Change {
    const char* key;
    PrefValue value;
  };
  const std::vector<Change> changes = {
      {"PlayerGold_", 1000.0f}, {"zero", -0.0f}, {"Level Text", "Màn chơi!"s}, {"max", int32_t{0}}};
  for (const Change& c : changes) {
    Store(store, {c.key, c.value});
    EXPECT_TRUE(store.HasUnflushedChanges()) << c.key;
    EXPECT_TRUE(store.Flush());
  }
  // Changed and changed back before a flush: still pending, and the file ends as set.
  store.SetInt("max", 5);
  store.SetInt("max", 0);
  EXPECT_TRUE(store.HasUnflushedChanges());
  store.SetInt("after", 1);
  store.DeleteKey("after");
  store.SetInt("after", 1);  // deleted, then set again: a new key
  EXPECT_TRUE(store.Flush());
  EXPECT_GT(fs::file_size(wal), walSize);
  PrefsStore other;
  ASSERT_TRUE(other.Open(path_).Ok());
  EXPECT_EQ(other.Type("PlayerGold_"), engine::PrefType::Float);
  EXPECT_TRUE(std::signbit(other.GetFloat("zero", 1.0f)));
  EXPECT_EQ(other.GetString("Level Text"), "Màn chơi!");
  EXPECT_EQ(other.GetInt("max", -1), 0);
  EXPECT_EQ(other.GetInt("after"), 1);
}

// The child flushes, keeps writing without flushing, and dies by SIGKILL: what the flush
// covered must all be there, and an overwrite after it may or may not have landed, but
// only whole.
TEST_F(PrefsStoreTest, FlushedValuesSurviveSigkill) {
  fs::create_directories(path_.parent_path());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefsStore store;
    if (!store.Open(path_).Ok()) _exit(2);
    for (const Entry& e : SampleEntries()) Store(store, e);
    store.SetInt("overwritten", 1);
    if (!store.Flush()) _exit(3);
    store.SetInt("overwritten", 2);
    store.SetInt("after flush", 9);
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  PrefsStore store;
  ASSERT_EQ(store.Open(path_).status, PrefsOpenStatus::Opened);
  for (const Entry& e : SampleEntries()) ExpectHolds(store, e);
  const int32_t overwritten = store.GetInt("overwritten");
  EXPECT_TRUE(overwritten == 1 || overwritten == 2) << overwritten;
}

// A SQLite VFS that forwards to the default one and counts write, truncate and sync calls.
// At a chosen call it either kills the process with SIGKILL, so a test can stop a flush at
// every I/O step in turn instead of hoping a timed kill lands inside one, or makes that
// call and all later ones fail like a full disk.
namespace faultvfs {

sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs;
int64_t calls = 0;
int64_t killAt = -1;  // -1: never
bool failing = false;
// The main file opens read-only, as SQLite opens a file this process may not write.
bool readOnlyMain = false;
// No journal can be created, as in a folder this process may not write.
bool noNewJournals = false;

bool Step() {
  if (++calls == killAt) kill(getpid(), SIGKILL);
  return !failing;
}

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // lives right after this struct, in the same allocation
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xRead(Real(f), p, n, o);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  if (!Step()) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) {
  if (!Step()) return SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), n);
}
int Sync(sqlite3_file* f, int flags) {
  if (!Step()) return SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* n) {
  return Real(f)->pMethods->xFileSize(Real(f), n);
}
int Lock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckLock(sqlite3_file* f, int* r) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
}
int FileControl(sqlite3_file* f, int op, void* a) {
  return Real(f)->pMethods->xFileControl(Real(f), op, a);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p) {
  return Real(f)->pMethods->xShmMap(Real(f), i, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int del) {
  return Real(f)->pMethods->xShmUnmap(Real(f), del);
}

// Version 2 methods: no memory-mapped reads or writes that would bypass the counter.
const sqlite3_io_methods methods = {2,
                                    Close,
                                    Read,
                                    Write,
                                    Truncate,
                                    Sync,
                                    FileSize,
                                    Lock,
                                    Unlock,
                                    CheckLock,
                                    FileControl,
                                    SectorSize,
                                    DeviceCharacteristics,
                                    ShmMap,
                                    ShmLock,
                                    ShmBarrier,
                                    ShmUnmap,
                                    nullptr,
                                    nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  if (noNewJournals && (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) && (flags & SQLITE_OPEN_CREATE)) {
    f->pMethods = nullptr;
    return SQLITE_CANTOPEN;
  }
  if (readOnlyMain && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = real->xOpen(real, name, file->real, flags, outFlags);
  file->base.pMethods = file->real->pMethods ? &methods : nullptr;
  return rc;
}

// Makes the counting VFS the default for every connection opened from now on.
void Install() {
  real = sqlite3_vfs_find(nullptr);
  vfs = *real;
  vfs.zName = "faultvfs";
  vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs.xOpen = Open;
  calls = 0;
  killAt = -1;
  failing = false;
  readOnlyMain = false;
  noNewJournals = false;
  sqlite3_vfs_register(&vfs, 1);
}

void Uninstall() {
  sqlite3_vfs_unregister(&vfs);
  sqlite3_vfs_register(real, 1);
}

}  // namespace faultvfs

// A flush cut short at any of its writes or syncs leaves either the previous generation or
// the new one, every key of it, never a mix; and a flush that returned is never lost.
TEST_F(PrefsStoreTest, KillAtAnyStepOfAFlushKeepsOneWholeGeneration) {
  constexpr int kKeys = 40;
  auto writeGeneration = [](PrefsStore& store, int32_t gen) {
    store.SetInt("gen", gen);
    for (int k = 0; k < kKeys; ++k) store.SetString("k" + std::to_string(k), std::to_string(gen));
  };
  bool sawOld = false, sawNew = false;
  for (int step = 1; step <= 30; ++step) {
    SCOPED_TRACE("killed at I/O step " + std::to_string(step) + " of the second flush");
    std::error_code ec;
    fs::remove_all(path_.parent_path(), ec);
    fs::create_directories(path_.parent_path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      faultvfs::Install();
      PrefsStore store;
      if (!store.Open(path_).Ok()) _exit(2);
      writeGeneration(store, 1);
      if (!store.Flush()) _exit(3);
      faultvfs::killAt = faultvfs::calls + step;
      writeGeneration(store, 2);
      if (!store.Flush()) _exit(4);
      _exit(0);  // the flush needed fewer steps than this: it completed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "child failed with " << WEXITSTATUS(status);

    PrefsStore store;
    ASSERT_EQ(store.Open(path_).status, PrefsOpenStatus::Opened);
    const int32_t gen = store.GetInt("gen");
    if (killed)
      ASSERT_TRUE(gen == 1 || gen == 2) << gen;
    else
      ASSERT_EQ(gen, 2);
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(store.GetString("k" + std::to_string(k)), std::to_string(gen)) << k;
    (gen == 1 ? sawOld : sawNew) = true;
    if (!killed) break;
  }
  // Both outcomes occurred, so the kill points really spanned the flush.
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

// A flush that cannot write says so, logs why, and keeps every change for the next try.
TEST_F(PrefsStoreTest, FailedFlushIsReportedAndKeepsChangesPending) {
  faultvfs::Install();
  struct Restore {
    ~Restore() { faultvfs::Uninstall(); }
  } restore;
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(path_).Ok());
    store.SetInt("PlayerGold_", 1000);
    ASSERT_TRUE(store.Flush());

    faultvfs::failing = true;
    store.SetInt("PlayerGold_", 900);
    store.SetInt("PlayerItem_3", 1);
    store.DeleteKey("never flushed");
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_TRUE(log.Contains("the changes stay pending"));
    EXPECT_EQ(store.GetInt("PlayerGold_"), 900);  // memory still answers the new value

    faultvfs::failing = false;
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());
  }
  PrefsStore store;
  ASSERT_EQ(store.Open(path_).status, PrefsOpenStatus::Opened);
  EXPECT_EQ(store.GetInt("PlayerGold_"), 900);
  EXPECT_EQ(store.GetInt("PlayerItem_3"), 1);
}

struct CorruptCase {
  const char* name;
  // Writes the bad file at the given path.
  void (*make)(const fs::path&);
};

void MakeGarbage(const fs::path& p) {
  std::string bytes = "this is not a database\n";
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) & 0xff));
  WriteBytes(p, bytes);
}

void MakeForeignTable(const fs::path& p) {
  RawSql(p,
         "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES "
         "('ann', 3);");
}

void MakeWrongShape(const fs::path& p) {
  RawSql(p,
         "CREATE TABLE prefs (name TEXT, data BLOB); PRAGMA application_id = 1113018438;"
         "PRAGMA user_version = 1;");
}

// The store's columns, but a constraint that refuses integers: every flush would fail.
void MakeOtherConstraint(const fs::path& p) {
  RawSql(p,
         "CREATE TABLE prefs ( key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN "
         "(0, 2, 3)), value); PRAGMA application_id = 1113018438; PRAGMA user_version = 1;");
}

// The store's own table with a trigger that refuses every write.
void MakeRefusingTrigger(const fs::path& p) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(p).Ok());
  }
  RawSql(p,
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
}

void MakeBadValueKind(const fs::path& p) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(p).Ok());
    store.SetInt("PlayerGold_", 5);
  }
  RawSql(p, "UPDATE prefs SET value = 'lots' WHERE key = 'PlayerGold_';");
}

void MakeDamagedPage(const fs::path& p) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(p).Ok());
    for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), "value");
  }
  std::string bytes = ReadBytes(p);
  ASSERT_GT(bytes.size(), 8192u);
  for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xa5);
  WriteBytes(p, bytes);
}

class PrefsStoreCorrupt : public TempDirTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsStoreCorrupt, IsReportedKeptAsideAndReplacedByAFreshStore) {
  fs::create_directories(path_.parent_path());
  GetParam().make(path_);
  if (HasFatalFailure()) return;
  const std::string original = ReadBytes(path_);

  LogCapture log;
  PrefsStore store;
  const PrefsOpenResult result = store.Open(path_);
  ASSERT_EQ(result.status, PrefsOpenStatus::Recovered) << result.error;
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.Count(), 0u);

  // The bad file is kept, byte for byte, under the reported name beside the store.
  EXPECT_EQ(result.asidePath.parent_path(), path_.parent_path());
  EXPECT_EQ(result.asidePath.filename().string().rfind("prefs.sqlite.corrupt-", 0), 0u);
  EXPECT_EQ(AsideFiles(path_), std::vector<fs::path>{result.asidePath});
  EXPECT_EQ(ReadBytes(result.asidePath), original);

  // One clear error names both files.
  int errors = 0;
  for (const LogLine& line : log.Lines()) {
    if (line.level != LogLevel::Error) continue;
    ++errors;
    EXPECT_NE(line.text.find(path_.string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(result.asidePath.string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("damaged"), std::string::npos) << line.text;
  }
  EXPECT_EQ(errors, 1);

  // The fresh store works and persists.
  store.SetInt("PlayerGold_", 1000);
  ASSERT_TRUE(store.Close());
  ASSERT_EQ(store.Open(path_).status, PrefsOpenStatus::Opened);
  EXPECT_EQ(store.GetInt("PlayerGold_"), 1000);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreCorrupt,
                         testing::Values(CorruptCase{"Garbage", MakeGarbage},
                                         CorruptCase{"ForeignTable", MakeForeignTable},
                                         CorruptCase{"WrongShape", MakeWrongShape},
                                         CorruptCase{"OtherConstraint", MakeOtherConstraint},
                                         CorruptCase{"RefusingTrigger", MakeRefusingTrigger},
                                         CorruptCase{"BadValueKind", MakeBadValueKind},
                                         CorruptCase{"DamagedPage", MakeDamagedPage}),
                         [](const testing::TestParamInfo<CorruptCase>& testInfo) {
                           return std::string(testInfo.param.name);
                         });

TEST_F(PrefsStoreTest, NeverOverwritesAnExistingAsideFile) {
  fs::create_directories(path_.parent_path());
  // Occupy the plain aside names of every second around now, so the store must pick another.
  std::vector<fs::path> taken;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 2; t <= now + 30; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    taken.push_back(path_.string() + ".corrupt-" + stamp);
    WriteBytes(taken.back(), "older aside " + std::to_string(t));
  }
  MakeGarbage(path_);
  const std::string original = ReadBytes(path_);

  PrefsStore store;
  const PrefsOpenResult result = store.Open(path_);
  ASSERT_EQ(result.status, PrefsOpenStatus::Recovered);
  for (std::time_t t = now - 2; t <= now + 30; ++t) {
    const fs::path& p = taken[static_cast<size_t>(t - (now - 2))];
    EXPECT_NE(result.asidePath, p);
    EXPECT_EQ(ReadBytes(p), "older aside " + std::to_string(t));
  }
  EXPECT_EQ(ReadBytes(result.asidePath), original);
}

TEST_F(PrefsStoreTest, EmptyFileIsAFreshStore) {
  fs::create_directories(path_.parent_path());
  WriteBytes(path_, "");
  LogCapture log;
  PrefsStore store;
  EXPECT_EQ(store.Open(path_).status, PrefsOpenStatus::Created);
  EXPECT_TRUE(AsideFiles(path_).empty());
  // Saved values that vanished deserve a word, though nothing is lost by going on.
  EXPECT_TRUE(log.Contains("is empty (0 bytes); starting a new store in it"));
}

// A store that can be read but not written shows what it holds, keeps changes in memory,
// says why they are not saved, and leaves the file as it was.
TEST_F(PrefsStoreTest, UnwritableStoreIsReadAndKeptInMemory) {
  struct Case {
    const char* name;
    bool readOnlyFile;
    const char* cause;  // a part of the log line
  };
  const Case cases[] = {
      {"read-only file", true, "the file is read-only"},
      {"folder without room for its journal", false, "the file or its folder cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      PrefsStore store;
      ASSERT_TRUE(store.Open(path_).Ok());
      store.SetInt("PlayerGold_", 7350);
      store.SetString("Level Text", "Màn 12");
    }
    const std::string original = ReadBytes(path_);
    faultvfs::Install();
    struct Restore {
      ~Restore() { faultvfs::Uninstall(); }
    } restore;
    faultvfs::readOnlyMain = c.readOnlyFile;
    faultvfs::noNewJournals = !c.readOnlyFile;
    {
      LogCapture log;
      PrefsStore store;
      const PrefsOpenResult result = store.Open(path_);
      EXPECT_EQ(result.status, PrefsOpenStatus::ReadOnly) << result.error;
      EXPECT_FALSE(result.Ok());
      EXPECT_FALSE(store.IsOpen());
      EXPECT_EQ(store.GetInt("PlayerGold_"), 7350);
      EXPECT_EQ(store.GetString("Level Text"), "Màn 12");
      EXPECT_TRUE(log.Contains(c.cause));
      EXPECT_TRUE(log.Contains("changes will not be saved"));
      EXPECT_FALSE(log.Contains("cannot read"));
      EXPECT_NE(store.NotSavedReason().find(path_.string()), std::string::npos) << store.NotSavedReason();
      store.SetInt("PlayerGold_", 1);
      EXPECT_EQ(store.GetInt("PlayerGold_"), 1);
    }
    EXPECT_EQ(ReadBytes(path_), original);
    fs::remove(path_);
  }
}

// Files that cannot be used for reasons other than damage are left exactly as they are and
// the store keeps working in memory.
TEST_F(PrefsStoreTest, UnusablePathIsLeftAloneAndStoreRunsInMemory) {
  struct Case {
    const char* name;
    fs::path path;
  };
  fs::create_directories(dir_ / "a directory" / "prefs.sqlite");
  WriteBytes(dir_ / "plain file", "x");
  const std::vector<Case> cases = {
      {"directory", dir_ / "a directory" / "prefs.sqlite"},
      {"parent is a file", dir_ / "plain file" / "prefs.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    PrefsStore store;
    const PrefsOpenResult result = store.Open(c.path);
    EXPECT_EQ(result.status, PrefsOpenStatus::Failed);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.asidePath.empty());
    EXPECT_TRUE(log.Contains("memory only"));
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "a directory" / "prefs.sqlite"));
  EXPECT_EQ(ReadBytes(dir_ / "plain file"), "x");
}

class PlayerPrefsTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    PlayerPrefs::Close();
  }
  void TearDown() override {
    PlayerPrefs::Close();
    TempDirTest::TearDown();
  }
};

TEST_F(PlayerPrefsTest, WorksInMemoryUntilOpenedAndPersistsOnceOpened) {
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  PlayerPrefs::SetInt("memory", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("memory"), 1);
  EXPECT_TRUE(PlayerPrefs::Save());

  // Opening makes the file's contents the store's.
  ASSERT_EQ(PlayerPrefs::Open(path_).status, PrefsOpenStatus::Created);
  EXPECT_FALSE(PlayerPrefs::HasKey("memory"));
  PlayerPrefs::SetInt("Unlock_Level", 3);
  PlayerPrefs::SetFloat("ScreenDrag_y1", 4.5f);
  PlayerPrefs::SetString("Shops Info", "Info: ");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("unsaved", 1);
  PlayerPrefs::DeleteKey("unsaved");

  ASSERT_TRUE(PlayerPrefs::Close());
  EXPECT_FALSE(PlayerPrefs::HasKey("Unlock_Level"));

  ASSERT_EQ(PlayerPrefs::Open(path_).status, PrefsOpenStatus::Opened);
  EXPECT_EQ(PlayerPrefs::GetInt("Unlock_Level"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("ScreenDrag_y1"), 4.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Shops Info"), "Info: ");
  EXPECT_EQ(PlayerPrefs::Type("ScreenDrag_y1"), PrefType::Float);
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  ASSERT_TRUE(PlayerPrefs::Close());
  ASSERT_TRUE(PlayerPrefs::Open(path_).Ok());
  EXPECT_EQ(PlayerPrefs::Store().Count(), 0u);
}

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using UserDataDirTest = TempDirTest;

TEST_F(UserDataDirTest, FollowsXdgAndIsCreated) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const fs::path home = dir_ / "home";
  const std::vector<Case> cases = {
      {"absolute XDG_DATA_HOME", (dir_ / "xdg").string(), dir_ / "xdg" / "bramblewatch"},
      {"unset", std::nullopt, home / ".local" / "share" / "bramblewatch"},
      {"empty", std::string(), home / ".local" / "share" / "bramblewatch"},
      {"relative is ignored", std::string("rel/data"), home / ".local" / "share" / "bramblewatch"},
  };
  SetUserDataDirOverride({});
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    EXPECT_EQ(UserDataDir(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
    fs::remove_all(c.expected);
  }
}

TEST_F(UserDataDirTest, OverrideWinsUntilCleared) {
  ScopedEnv xdgEnv("XDG_DATA_HOME", (dir_ / "xdg").c_str());
  SetUserDataDirOverride(dir_ / "custom" / "data");
  EXPECT_EQ(UserDataDir(), dir_ / "custom" / "data");
  EXPECT_TRUE(fs::is_directory(dir_ / "custom" / "data"));
  SetUserDataDirOverride({});
  EXPECT_EQ(UserDataDir(), dir_ / "xdg" / "bramblewatch");
}

}  // namespace
}  // namespace engine
