/*
 * Keeps a journal in the preference store of orders about to be claimed and of orders already
 * credited, so that a reward is neither lost nor granted again when a claim is repeated. Entries
 * go in through JournalBeforeClaim, then leave through CreditClaimed when a claim is answered, or
 * through CreditAbsent when an order is no longer listed. Nothing is cached: each operation loads
 * the whole record, and those that change it write it back whole. The two crediting calls do not
 * flush, which leaves Flush to their caller.
 */
#include "payment/pay_claim_journal.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "account/net/base64.h"
#include "account/net/net_json.h"
#include "engine/log.h"
#include "engine/prefs_store.h"

namespace payment {

namespace {

using engine::PlayerPrefs;
using Net::Json;

// An order id moves from entries to credited when its reward is granted; the credited list is what
// stops a second grant.
struct JournalRecord {
  std::vector<PayClaimJournal::Entry> entries;
  std::deque<std::string> credited;  // oldest first
};

// The stored record; an empty one when the key is absent. A record that does not read is
// moved aside (once) so the journal can go on, and the fault is logged.
JournalRecord LoadJournal() {
  JournalRecord record;
  const std::string stored = PlayerPrefs::GetString(PayClaimJournal::kKey, "");
  if (stored.empty()) return record;
  try {
    // Bad Base64 is turned into an exception so that it takes the same path as broken JSON.
    const auto text = Net::TryBase64Decode(stored);
    if (!text) throw std::runtime_error("not Base64");
    const Json j = Json::parse(*text);
    // Reading is all or nothing: a missing member or a wrong type throws, and the entries read so
    // far are dropped with the rest.
    for (const Json& e : j.at("entries")) {
      PayClaimJournal::Entry entry;
      entry.orderId = e.at("orderId").get<std::string>();
      entry.userId = e.at("userId").get<int32_t>();
      entry.itemType = e.at("itemType").get<int32_t>();
      entry.itemCount = e.at("itemCount").get<int32_t>();
      record.entries.push_back(std::move(entry));
    }
    for (const Json& id : j.at("credited")) record.credited.push_back(id.get<std::string>());
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("PayClaimJournal: the stored journal does not read (") +
                            e.what() + "); it is kept under " + PayClaimJournal::kBadKey);
    // The raw text is copied before the key is deleted, so it stays available for inspection while
    // the next load starts from an empty journal.
    PlayerPrefs::SetString(PayClaimJournal::kBadKey, stored);
    PlayerPrefs::DeleteKey(PayClaimJournal::kKey);
    return JournalRecord{};
  }
  return record;
}

void StoreJournal(const JournalRecord& record) {
  Json entries = Json::array();
  for (const auto& e : record.entries) {
    // These member names must match the ones LoadJournal reads; renaming one makes records already
    // stored unreadable.
    entries.push_back(Json{{"orderId", e.orderId},
                           {"userId", e.userId},
                           {"itemType", e.itemType},
                           {"itemCount", e.itemCount}});
  }
  Json credited = Json::array();
  for (const auto& id : record.credited) credited.push_back(id);
  const Json j{{"entries", std::move(entries)}, {"credited", std::move(credited)}};
  PlayerPrefs::SetString(PayClaimJournal::kKey, Net::Base64Encode(j.dump()));
}

bool IsCredited(const JournalRecord& record, const std::string& orderId) {
  return std::find(record.credited.begin(), record.credited.end(), orderId) !=
         record.credited.end();
}

// Does not look for duplicates, so callers check IsCredited first. Beyond kCreditedKept ids the
// oldest is forgotten, and that order no longer counts as credited.
void MarkCredited(JournalRecord& record, const std::string& orderId) {
  record.credited.push_back(orderId);
  while (record.credited.size() > PayClaimJournal::kCreditedKept) record.credited.pop_front();
}

}  // namespace

std::vector<PayClaimJournal::Entry> PayClaimJournal::Entries() {
  return LoadJournal().entries;
}

std::vector<PayClaimJournal::Entry> PayClaimJournal::EntriesOf(int32_t userId) {
  // The loop moves entries out of a freshly loaded copy, so the stored journal is unchanged.
  std::vector<Entry> out;
  for (auto& e : LoadJournal().entries)
    if (e.userId == userId) out.push_back(std::move(e));
  return out;
}

bool PayClaimJournal::IsJournaled(const std::string& orderId) {
  const JournalRecord record = LoadJournal();
  return std::any_of(record.entries.begin(), record.entries.end(),
                     [&](const Entry& e) { return e.orderId == orderId; });
}

bool PayClaimJournal::WasCredited(const std::string& orderId) {
  return IsCredited(LoadJournal(), orderId);
}

bool PayClaimJournal::JournalBeforeClaim(const std::vector<Entry>& entries) {
  JournalRecord record = LoadJournal();
  for (const Entry& e : entries) {
    // A credited order is not journaled again, otherwise a repeated claim could grant it twice.
    if (IsCredited(record, e.orderId)) continue;
    // The first entry for an id wins. The search includes entries added earlier in this loop, so
    // duplicates within the argument are dropped too.
    const bool known = std::any_of(record.entries.begin(), record.entries.end(),
                                   [&](const Entry& old) { return old.orderId == e.orderId; });
    if (!known) record.entries.push_back(e);
  }
  StoreJournal(record);
  // False tells the caller that the entries may not survive a restart.
  return Flush();
}

bool PayClaimJournal::CreditClaimed(const std::string& orderId, int32_t itemType, int32_t itemCount,
                                    const Grant& grant) {
  JournalRecord record = LoadJournal();
  const auto it = std::find_if(record.entries.begin(), record.entries.end(),
                               [&](const Entry& e) { return e.orderId == orderId; });
  // An order that was never journaled or is already credited gets no grant, so a repeated answer
  // has no effect.
  if (it == record.entries.end() || IsCredited(record, orderId)) return false;
  // The grant runs before the record is stored, so if it throws the entry remains for another try.
  // It must not change the journal itself: the copy loaded above would overwrite that change. A
  // null grant still marks the order credited.
  if (grant) grant(itemType, itemCount);
  record.entries.erase(it);
  MarkCredited(record, orderId);
  StoreJournal(record);
  return true;
}

// An order of this user missing from listedIds is taken as claimed, so the list must be complete:
// an empty one credits every entry the user has.
std::vector<std::string> PayClaimJournal::CreditAbsent(int32_t userId,
                                                       const std::vector<std::string>& listedIds,
                                                       const Grant& grant) {
  JournalRecord record = LoadJournal();
  std::vector<std::string> credited;
  std::vector<Entry> kept;
  for (Entry& e : record.entries) {
    const bool listed = std::find(listedIds.begin(), listedIds.end(), e.orderId) != listedIds.end();
    if (e.userId != userId || listed) {
      kept.push_back(std::move(e));
      continue;
    }
    // Marking inside the loop makes a second entry with the same id drop out without another
    // grant.
    if (!IsCredited(record, e.orderId)) {
      if (grant) grant(e.itemType, e.itemCount);
      MarkCredited(record, e.orderId);
      credited.push_back(e.orderId);
    }
  }
  // Moved-from entries still count in the size, so equal sizes mean nothing was dropped and the
  // write is skipped. With three entries and one already credited, kept holds two and the record
  // is stored although credited is empty.
  if (credited.empty() && kept.size() == record.entries.size()) return credited;
  record.entries = std::move(kept);
  StoreJournal(record);
  return credited;
}

bool PayClaimJournal::Flush() {
  if (PlayerPrefs::Save()) return true;
  engine::Debug::LogError("PayClaimJournal: the preference store could not be written");
  return false;
}

// Also forgets the credited ids, so earlier orders could be journaled and granted again. The
// deletion is not flushed here.
void PayClaimJournal::Clear() {
  PlayerPrefs::DeleteKey(kKey);
  PlayerPrefs::DeleteKey(kBadKey);
}

}  // namespace payment
