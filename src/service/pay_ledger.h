#pragma once
// The reward ledger: one row per payment order. An order is created by the link call for a
// signed-in account and a goods id, paid by the payment page, listed as a reward while it is
// paid and unclaimed, and claimed once. Claims run in one transaction with a conditional
// update, so an order is credited at most once however many claims race for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/account_store.h"

namespace service {

// A gold pack the service sells (the game's goods table).
struct PayGoods {
  int32_t id = 0;
  int32_t gold = 0;
  int64_t priceCents = 0;  // US cents
  const char* code = "";
};
const PayGoods* FindPayGoods(int64_t goodsId);

enum class PayOrderState : int { Open = 0, Paid = 1 };

struct PayOrder {
  std::string orderId;
  int64_t accountId = 0;
  int32_t goodsId = 0;
  int32_t gold = 0;
  int64_t priceCents = 0;
  std::string channel;
  std::string keyHash;  // hash of the page key handed out with the link
  PayOrderState state = PayOrderState::Open;
  bool claimed = false;
  int declines = 0;
};

class PayLedger {
 public:
  // Creates the ledger's table in the account store's database when it is missing.
  explicit PayLedger(AccountStore& store);

  void CreateOrder(const PayOrder& order, int64_t now);
  std::optional<PayOrder> FindOrder(const std::string& orderId);
  // Open -> paid; false when the order is not open (already paid, or unknown).
  bool MarkPaid(const std::string& orderId, int64_t now);
  void CountDecline(const std::string& orderId);
  // The account's paid, unclaimed orders, oldest first.
  std::vector<PayOrder> Unclaimed(int64_t accountId);
  // Claims each of the ids that is a paid, unclaimed order of the account; answers the orders
  // this call claimed (each order is in the answer of exactly one claim). Unknown ids, other
  // accounts' orders, unpaid and already claimed orders are skipped.
  std::vector<PayOrder> Claim(int64_t accountId, const std::vector<std::string>& orderIds, int64_t now);

 private:
  AccountStore& store_;
};

}  // namespace service
