#pragma once
// PayClaimJournal: makes the reward claim credit every paid order exactly once, also when the
// game dies between the claim and the flush of the gold, or the claim's answer is lost.
//
// The service lists an account's paid, unclaimed orders and claims each order once: a claim
// answer names the orders that this very claim claimed, and a later claim of an order
// already claimed answers nothing for it. The claim answer is the only proof that an order
// was claimed for us, and it is lost when the game dies (or the network drops) after the
// service claimed and before the gold reached the disk. So:
//
// 1. Before a claim goes out, its orders are journaled (order id, account, goods id and gold
//    from the reward list) and the store is flushed. A journaled order is one that a claim of
//    ours may have claimed.
// 2. A claim answer credits each of its orders that is still journaled, and removes the entry
//    and adds the gold in the same flush. The order id also goes into a record of credited
//    orders (the claims the service confirmed and we credited), kept in that flush, so an
//    order is never credited twice even if it were listed or answered again.
// 3. Settling against a reward list of the account: a journaled order that the list still
//    shows was never claimed, so it is claimed again (step 1 again). A journaled order that
//    the list no longer shows was claimed by a claim of ours whose answer never reached the
//    disk (an answer that did would have removed the entry in the same flush), so it is
//    credited from the journal now, with the same flush rule as step 2.
// 4. A claim answer that leaves out an order it was asked for (an earlier claim of ours, from
//    before a restart, reached the service first) leaves the entry journaled; the next list
//    settles it by rule 3.
//
// An order therefore moves from "listed" to "journaled" to "credited", and each move is one
// flush; the gold moves with the last one. The rules rely on the account's orders being
// claimed by this game's claims only: the same account claiming on a second device during a
// crash window of this one would be credited on both (the service's answers do not say which
// device claimed).
//
// Stored under "pay_claim_journal" as Base64 of UTF-8 JSON, like the other structured records
// of the store. An unreadable record is kept aside under "pay_claim_journal_bad" and logged,
// never silently dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace payment {

class PayClaimJournal {
 public:
  static constexpr const char* kKey = "pay_claim_journal";
  static constexpr const char* kBadKey = "pay_claim_journal_bad";
  // How many credited order ids are remembered (oldest dropped first).
  static constexpr size_t kCreditedKept = 512;

  struct Entry {
    std::string orderId;
    int32_t userId = 0;
    int32_t itemType = 0;   // goods id from the reward list
    int32_t itemCount = 0;  // gold from the reward list
  };

  // The grant: adds the gold without flushing; answers whether anything was added.
  using Grant = std::function<bool(int32_t itemType, int32_t itemCount)>;

  // The journal as stored now.
  static std::vector<Entry> Entries();
  static std::vector<Entry> EntriesOf(int32_t userId);
  static bool IsJournaled(const std::string& orderId);
  static bool WasCredited(const std::string& orderId);

  // Rule 1: adds the entries (an order already journaled or credited is skipped) and
  // flushes. False when the store could not be written: the claim must not go out then.
  static bool JournalBeforeClaim(const std::vector<Entry>& entries);

  // Rule 2, for one order of a claim answer: when the order is journaled, grants its reward
  // (the answer's goods id and gold), removes the entry and records the order as credited,
  // without flushing. Answers whether the order was journaled (and so settled now).
  static bool CreditClaimed(const std::string& orderId, int32_t itemType, int32_t itemCount,
                            const Grant& grant);

  // Rule 3: the account's journaled orders absent from `listedIds` are credited from the
  // journal (without flushing). Answers the orders credited.
  static std::vector<std::string> CreditAbsent(int32_t userId,
                                               const std::vector<std::string>& listedIds,
                                               const Grant& grant);

  // Flushes the store; false when it could not be written.
  static bool Flush();

  // Forgets everything (tests).
  static void Clear();
};

}  // namespace payment
