#pragma once
// The account service's tables on either store: accounts, login tokens (hashed), secure
// codes (hashed), attempt records for throttling and the signatures already seen. Writes
// and transactions go through one connection, one statement at a time; each operation is
// atomic within the process. Reads that stand alone (a token, an account, a count) go to a
// small pool of reader connections, so the calls of many clients do not queue on one lock.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service/sql_db.h"

namespace service {

struct AccountRow {
  int64_t id = 0;
  std::string email;         // "" for a visitor account
  std::string passwordHash;  // argon2id encoded; "" for a visitor account
  std::string visitorUuid;
  std::string zipCode;
  std::string timeZone;
  int64_t gold = 0;
  int64_t createdAt = 0;     // Unix ms
  int64_t lastLoginAt = 0;
};

struct SecureCodeRow {
  std::string codeHash;
  int64_t expiresAt = 0;
  int tries = 0;
};

class AccountStore {
 public:
  explicit AccountStore(std::unique_ptr<SqlDb> db);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  SqlDialect Dialect() const { return db_->Dialect(); }

  // nullopt when the e-mail is taken.
  std::optional<int64_t> CreateAccount(const std::string& email, const std::string& passwordHash,
                                       const std::string& zipCode, int64_t now);
  int64_t CreateVisitor(const std::string& uuid, const std::string& timeZone, int64_t now);
  std::optional<AccountRow> FindByEmail(const std::string& email);
  std::optional<AccountRow> FindById(int64_t id);
  void SetPassword(int64_t id, const std::string& passwordHash);
  void SetLastLogin(int64_t id, int64_t now);
  // Adds to the account's gold and answers the new amount.
  int64_t AddGold(int64_t id, int64_t amount);

  void InsertToken(const std::string& tokenHash, int64_t accountId, int64_t expiresAt);
  // The account of a token that has not expired.
  std::optional<int64_t> AccountOfToken(const std::string& tokenHash, int64_t now);
  // The same with the account's row, in one read.
  std::optional<AccountRow> FindByToken(const std::string& tokenHash, int64_t now);
  void DeleteToken(const std::string& tokenHash);
  void DeleteTokensOf(int64_t accountId);

  // Replaces any earlier code of the e-mail.
  void PutSecureCode(const std::string& email, const std::string& codeHash, int64_t expiresAt);
  std::optional<SecureCodeRow> GetSecureCode(const std::string& email);
  void CountSecureCodeTry(const std::string& email);
  void DeleteSecureCode(const std::string& email);

  // Attempts (failed logins, code mails) by key within a window.
  void AddAttempt(const std::string& key, int64_t at);
  int64_t CountAttempts(const std::string& key, int64_t since);
  void ClearAttempts(const std::string& key);

  // Remembers a request signature; false when it was already seen.
  bool RememberSignature(const std::string& sign, int64_t at);
  // Drops what no longer matters: attempts and signatures older than `before`, expired
  // tokens and codes.
  void Purge(int64_t before, int64_t now);

  // Runs fn with the store's connection, holding it for the whole call (other tables of the
  // same database, transactions).
  template <class F>
  auto WithDb(F&& fn) {
    std::lock_guard lock(mutex_);
    return fn(*db_);
  }
  // Runs fn with a reader connection of the pool (a read that needs no transaction with
  // other statements). It sees every write committed before it starts.
  template <class F>
  auto WithReader(F&& fn) {
    ReaderLease lease(*this);
    return fn(*lease.db);
  }

 private:
  static constexpr size_t kMaxReaders = 8;
  struct ReaderLease {
    explicit ReaderLease(AccountStore& s) : store(s), db(s.TakeReader()), uncaught(std::uncaught_exceptions()) {}
    ~ReaderLease() { store.ReturnReader(std::move(db), std::uncaught_exceptions() > uncaught); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    AccountStore& store;
    std::unique_ptr<SqlDb> db;
    int uncaught;
  };
  std::unique_ptr<SqlDb> TakeReader();
  // A connection whose statement failed is closed rather than kept (it may be broken).
  void ReturnReader(std::unique_ptr<SqlDb> db, bool failed);
  AccountRow RowToAccount(const SqlRow& row) const;

  std::mutex mutex_;
  std::unique_ptr<SqlDb> db_;
  std::mutex readerMutex_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<SqlDb>> freeReaders_;
  size_t openReaders_ = 0;
};

}  // namespace service
