#include "service/pay_ledger.h"

#include <algorithm>

namespace service {
namespace {

constexpr PayGoods kPayGoods[] = {
    {1, 100, 199, "c1"},       {2, 250, 499, "c2"},       {3, 500, 999, "c3"},       {4, 750, 1499, "c4"},
    {5, 1000, 1999, "c5"},     {6, 1500, 2999, "c6"},     {7, 2500, 4999, "c7"},     {8, 5000, 9999, "c8"},
    {9, 10000, 19999, "c9"},   {10, 15000, 29999, "c10"}, {11, 25000, 49999, "c11"},
};

const char* kLedgerSchema = R"SQL(
CREATE TABLE IF NOT EXISTS pay_orders (
  order_id TEXT PRIMARY KEY,
  account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  goods_id INTEGER NOT NULL,
  gold INTEGER NOT NULL,
  price_cents BIGINT NOT NULL,
  channel TEXT NOT NULL,
  key_hash TEXT NOT NULL,
  paid INTEGER NOT NULL DEFAULT 0,
  claimed INTEGER NOT NULL DEFAULT 0,
  declines INTEGER NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  paid_at BIGINT NOT NULL DEFAULT 0,
  claimed_at BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS pay_orders_account ON pay_orders(account_id, paid, claimed);
)SQL";

const char* kOrderColumns = "order_id, account_id, goods_id, gold, price_cents, channel, key_hash, paid, claimed, declines";

int64_t LedgerInt(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }

PayOrder LedgerRow(const SqlRow& r) {
  PayOrder o;
  o.orderId = r.at(0).value_or("");
  o.accountId = LedgerInt(r.at(1));
  o.goodsId = static_cast<int32_t>(LedgerInt(r.at(2)));
  o.gold = static_cast<int32_t>(LedgerInt(r.at(3)));
  o.priceCents = LedgerInt(r.at(4));
  o.channel = r.at(5).value_or("");
  o.keyHash = r.at(6).value_or("");
  o.state = LedgerInt(r.at(7)) ? PayOrderState::Paid : PayOrderState::Open;
  o.claimed = LedgerInt(r.at(8)) != 0;
  o.declines = static_cast<int>(LedgerInt(r.at(9)));
  return o;
}

}  // namespace

const PayGoods* FindPayGoods(int64_t goodsId) {
  for (const PayGoods& g : kPayGoods) {
    if (g.id == goodsId) return &g;
  }
  return nullptr;
}

PayLedger::PayLedger(AccountStore& store) : store_(store) {
  store_.WithDb([](SqlDb& db) { db.ExecScript(kLedgerSchema); });
}

void PayLedger::CreateOrder(const PayOrder& o, int64_t now) {
  store_.WithDb([&](SqlDb& db) {
    db.Exec("INSERT INTO pay_orders (order_id, account_id, goods_id, gold, price_cents, channel, key_hash, created_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
            {o.orderId, o.accountId, int64_t{o.goodsId}, int64_t{o.gold}, o.priceCents, o.channel, o.keyHash, now});
  });
}

std::optional<PayOrder> PayLedger::FindOrder(const std::string& orderId) {
  return store_.WithReader([&](SqlDb& db) -> std::optional<PayOrder> {
    const auto rows =
        db.Query(std::string("SELECT ") + kOrderColumns + " FROM pay_orders WHERE order_id = $1", {orderId});
    if (rows.empty()) return std::nullopt;
    return LedgerRow(rows[0]);
  });
}

bool PayLedger::MarkPaid(const std::string& orderId, int64_t now) {
  return store_.WithDb([&](SqlDb& db) {
    return db.Exec("UPDATE pay_orders SET paid = 1, paid_at = $1 WHERE order_id = $2 AND paid = 0", {now, orderId}) == 1;
  });
}

void PayLedger::CountDecline(const std::string& orderId) {
  store_.WithDb([&](SqlDb& db) {
    db.Exec("UPDATE pay_orders SET declines = declines + 1 WHERE order_id = $1", {orderId});
  });
}

std::vector<PayOrder> PayLedger::Unclaimed(int64_t accountId) {
  return store_.WithReader([&](SqlDb& db) {
    std::vector<PayOrder> out;
    for (const auto& r : db.Query(std::string("SELECT ") + kOrderColumns +
                                      " FROM pay_orders WHERE account_id = $1 AND paid = 1 AND claimed = 0"
                                      " ORDER BY paid_at, order_id",
                                  {accountId})) {
      out.push_back(LedgerRow(r));
    }
    return out;
  });
}

std::vector<PayOrder> PayLedger::Claim(int64_t accountId, const std::vector<std::string>& orderIds, int64_t now) {
  if (orderIds.empty()) return {};
  // Only the claim whose update changes the row credits the order: the update answers the
  // row it changed, and nothing for an order that is claimed, unpaid or someone else's.
  const std::string claimSql = std::string("UPDATE pay_orders SET claimed = 1, claimed_at = $1 "
                                           "WHERE order_id = $2 AND account_id = $3 AND paid = 1 AND claimed = 0 "
                                           "RETURNING ") + kOrderColumns;
  return store_.WithDb([&](SqlDb& db) {
    std::vector<PayOrder> claimed;
    auto claimOne = [&](const std::string& id) {
      for (const auto& row : db.Query(claimSql, {now, id, accountId})) claimed.push_back(LedgerRow(row));
    };
    // One order is one statement, atomic by itself; several are claimed together or not at all.
    if (orderIds.size() == 1) {
      claimOne(orderIds.front());
      return claimed;
    }
    // The rows are taken in one order (sorted ids) whatever the request's order: two claims
    // naming the same orders the other way round on two services of one database would
    // otherwise each hold a row the other waits for, and the database would abort one.
    std::vector<std::string> lockOrder = orderIds;
    std::sort(lockOrder.begin(), lockOrder.end());
    lockOrder.erase(std::unique(lockOrder.begin(), lockOrder.end()), lockOrder.end());
    db.Exec("BEGIN", {});
    try {
      for (const std::string& id : lockOrder) claimOne(id);
      db.Exec("COMMIT", {});
    } catch (...) {
      try {
        db.Exec("ROLLBACK", {});
      } catch (...) {
      }
      throw;
    }
    // The answer lists them in the order the request named them.
    std::vector<PayOrder> inRequestOrder;
    for (const std::string& id : orderIds) {
      auto it = std::find_if(claimed.begin(), claimed.end(), [&](const PayOrder& o) { return o.orderId == id; });
      if (it == claimed.end()) continue;
      inRequestOrder.push_back(std::move(*it));
      claimed.erase(it);
    }
    return inRequestOrder;
  });
}

}  // namespace service
