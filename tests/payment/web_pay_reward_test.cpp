// The reward list and claim against our service: a paid order credits its pack once, two
// orders each once in order, an empty list claims nothing, a signed-out player sends
// nothing, a service that is down loses nothing; and the claim journal's rules.
#include <gtest/gtest.h>

#include "pay_service_fixture.h"

namespace {

using payment::PayClaimJournal;
using paytest::PayClientSide;

class WebPayRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service = paytest::StartPayService();
    paytest::RegisterAccount(*service, "fern@bramble.example", "garden42");
    client = std::make_unique<PayClientSide>(service->Dir() / "client", service->Port());
    engine::PlayerPrefs::DeleteAll();
    payment::WebPayManager::checkpoint = [this](std::string_view point) {
      points.emplace_back(point);
    };
    ASSERT_TRUE(client->SignIn("fern@bramble.example", "garden42"));
  }
  void TearDown() override {
    client.reset();
    service.reset();
  }
  // A paid order for the goods: the game's link call, then the page's payment form.
  std::string PaidOrder(int32_t goodsId) {
    const auto link = paytest::LinkParts(client->Link(goodsId));
    EXPECT_EQ(link.orderId.size(), 32u) << link.link;
    const auto paid = service::SandboxPay(*service, link, "4242424242424242");
    EXPECT_EQ(service::PayCode(paid), 200) << paid.text;
    return link.orderId;
  }
  int Count(const std::string& point) const {
    return static_cast<int>(std::count(points.begin(), points.end(), point));
  }

  std::unique_ptr<service::ServiceHarness> service;
  std::unique_ptr<PayClientSide> client;
  std::vector<std::string> points;
};

TEST_F(WebPayRewardTest, ConfirmedPaymentCreditsThePackOnce) {
  const std::string order = PaidOrder(2);
  client->manager->RequestRewardList();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(client->Gold(), 1000 + 250);
  EXPECT_TRUE(PayClaimJournal::Entries().empty());
  EXPECT_TRUE(PayClaimJournal::WasCredited(order));
  // A second confirmation finds nothing due.
  client->manager->RequestRewardList();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(client->Gold(), 1250);
  EXPECT_EQ(Count("claim_journaled"), 1);
}

TEST_F(WebPayRewardTest, TwoRewardsAreCreditedEachOnceInOrder) {
  PaidOrder(1);
  service->Clock().Advance(1000);  // listed oldest first
  PaidOrder(3);
  std::vector<std::pair<int32_t, int32_t>> grants;
  payment::WebPayManager::grantReward = [&](int32_t type, int32_t count) {
    grants.emplace_back(type, count);
    return paytest::TestGrant(type, count);
  };
  client->manager->RequestRewardList();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(grants, (std::vector<std::pair<int32_t, int32_t>>{{1, 100}, {3, 500}}));
  EXPECT_EQ(client->Gold(), 1600);
  EXPECT_EQ(Count("claim_journaled"), 1);  // one claim for both
}

TEST_F(WebPayRewardTest, AnEmptyListSendsNoClaim) {
  // An order opened but never paid is not due.
  paytest::LinkParts(client->Link(4));
  client->manager->RequestRewardList();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(Count("list_answered"), 1);
  EXPECT_EQ(Count("claim_journaled"), 0);
  EXPECT_EQ(client->Gold(), 1000);
}

TEST_F(WebPayRewardTest, SignedOutSendsNothingUntilTheNextSignIn) {
  const std::string order = PaidOrder(5);
  UserLogin::LoginNetManager::Instance().ResetAccount();
  client->manager->RequestRewardList();
  client->Step(10);
  EXPECT_EQ(engine::Http::ActiveCount(), 0u);
  EXPECT_TRUE(client->manager->settlePending());
  EXPECT_EQ(Count("list_answered"), 0);
  // Signed in again, the waiting settlement runs by itself.
  ASSERT_TRUE(client->SignIn("fern@bramble.example", "garden42"));
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(client->Gold(), 2000);
}

TEST_F(WebPayRewardTest, ServiceDownCreditsNothingAndLosesNothing) {
  const std::string order = PaidOrder(2);
  auto& urls = client->manager->_urls;
  const std::string claimUrl = urls[payment::PayNetType::Claim];
  // The claim is journaled, then the service cannot be reached.
  payment::WebPayManager::checkpoint = [&](std::string_view point) {
    points.emplace_back(point);
    if (point == "claim_journaled" && Count("claim_journaled") == 1)
      urls[payment::PayNetType::Claim] = "http://127.0.0.1:1/hpay/reward/claim";
  };
  client->manager->RequestRewardList();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(client->Gold(), 1000);
  ASSERT_EQ(PayClaimJournal::Entries().size(), 1u);
  EXPECT_EQ(PayClaimJournal::Entries()[0].orderId, order);
  const auto& account = UserLogin::LoginNetManager::Instance();
  const service::PaySession session{account.loginToken(), std::stoll(account.loginId())};
  EXPECT_EQ(service::RewardIds(*service, session), std::vector<std::string>{order});
  // Back again, the next visit claims the journaled order: credited once.
  urls[payment::PayNetType::Claim] = claimUrl;
  client->manager->SettleJournal();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(client->Gold(), 1250);
  EXPECT_TRUE(PayClaimJournal::Entries().empty());
}

TEST_F(WebPayRewardTest, AnOrderAnEarlierClaimTookIsCreditedFromTheJournal) {
  const std::string order = PaidOrder(6);
  const auto& account = UserLogin::LoginNetManager::Instance();
  const service::PaySession session{account.loginToken(), std::stoll(account.loginId())};
  // Between the journal and this claim, an earlier claim of ours (a run that died before its
  // answer was read) reaches the service first: this claim's answer leaves the order out.
  payment::WebPayManager::checkpoint = [&](std::string_view point) {
    points.emplace_back(point);
    if (point == "claim_journaled" && Count("claim_journaled") == 1)
      service::Claim(*service, session, {order});
  };
  client->manager->RequestRewardList();
  ASSERT_TRUE(client->StepUntilQuiet());
  // The follow-up list no longer shows it: credited from the journal, once.
  EXPECT_EQ(Count("list_answered"), 2);
  EXPECT_EQ(client->Gold(), 2500);
  EXPECT_TRUE(PayClaimJournal::Entries().empty());
  client->manager->SettleJournal();
  ASSERT_TRUE(client->StepUntilQuiet());
  EXPECT_EQ(client->Gold(), 2500);
}

TEST_F(WebPayRewardTest, TheSignedJsonSenderIsReadByTheService) {
  // The manager's own signed sender (the JSON form of the signed envelope, "basic" from the
  // device header) to the configuration call.
  std::optional<std::string> answer;
  bool done = false;
  const std::string url =
      UserLogin::LoginNetManager::Instance().UrlOf(Net::LoginNetType::GetPayConfig);
  client->manager->DoSendRequest(url, payment::PayManager::GetDic(),
                                 [&](const std::optional<std::string>& bytes) {
                                   answer = bytes;
                                   done = true;
                                 });
  ASSERT_TRUE(client->StepUntil([&] { return done; }));
  ASSERT_TRUE(answer.has_value());
  const auto [ok, config] = Net::NetDecoder::ReadApiAnswer<payment::PayConfigResp>(url, *answer);
  EXPECT_TRUE(ok);
  EXPECT_EQ(config.attributions.size(), 2u);
  EXPECT_FALSE(client->manager->isRequesting);
  const Net::Json basic = payment::WebPayManager::GetBasicDict();
  ASSERT_TRUE(basic.is_object());
  for (const auto& [k, v] : basic.items()) EXPECT_TRUE(v.is_string()) << k;
}

// ---- the journal's rules, on the store alone ----

class PayClaimJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::DeleteAll();
    grants.clear();
  }
  static PayClaimJournal::Entry E(const std::string& id, int32_t user, int32_t type,
                                  int32_t count) {
    return {id, user, type, count};
  }
  PayClaimJournal::Grant grant = [this](int32_t type, int32_t count) {
    grants.emplace_back(type, count);
    return true;
  };
  std::vector<std::pair<int32_t, int32_t>> grants;
};

TEST_F(PayClaimJournalTest, RulesTable) {
  ASSERT_TRUE(PayClaimJournal::JournalBeforeClaim(
      {E("a", 7, 1, 100), E("b", 7, 2, 250), E("c", 8, 3, 500)}));
  // Journaled twice is journaled once.
  ASSERT_TRUE(PayClaimJournal::JournalBeforeClaim({E("a", 7, 1, 100)}));
  EXPECT_EQ(PayClaimJournal::Entries().size(), 3u);
  // A claim answer credits a journaled order once.
  EXPECT_TRUE(PayClaimJournal::CreditClaimed("a", 1, 100, grant));
  EXPECT_FALSE(PayClaimJournal::CreditClaimed("a", 1, 100, grant));
  // An order nobody journaled is not ours to credit.
  EXPECT_FALSE(PayClaimJournal::CreditClaimed("zz", 1, 100, grant));
  // Listed orders stay; absent ones of the same account are credited; other accounts wait.
  EXPECT_EQ(PayClaimJournal::CreditAbsent(7, {"b"}, grant), std::vector<std::string>{});
  EXPECT_EQ(PayClaimJournal::CreditAbsent(7, {}, grant), std::vector<std::string>{"b"});
  EXPECT_EQ(PayClaimJournal::CreditAbsent(7, {}, grant), std::vector<std::string>{});
  EXPECT_EQ(grants, (std::vector<std::pair<int32_t, int32_t>>{{1, 100}, {2, 250}}));
  ASSERT_EQ(PayClaimJournal::Entries().size(), 1u);
  EXPECT_EQ(PayClaimJournal::Entries()[0].orderId, "c");
  // A credited order is never journaled again.
  ASSERT_TRUE(PayClaimJournal::JournalBeforeClaim({E("a", 7, 1, 100)}));
  EXPECT_FALSE(PayClaimJournal::IsJournaled("a"));
  EXPECT_TRUE(PayClaimJournal::WasCredited("a"));
}

TEST_F(PayClaimJournalTest, UnflushedCreditsAreLostTogetherWithTheirRemoval) {
  // The journal and the gold leave the store only together: until the flush both are as
  // they were, so a crash before it finds the order journaled again.
  ASSERT_TRUE(PayClaimJournal::JournalBeforeClaim({E("a", 7, 1, 100)}));
  EXPECT_TRUE(PayClaimJournal::CreditClaimed("a", 1, 100, grant));
  EXPECT_TRUE(engine::PlayerPrefs::Store().HasUnflushedChanges());
}

TEST_F(PayClaimJournalTest, AnUnreadableRecordIsKeptAside) {
  engine::PlayerPrefs::SetString(PayClaimJournal::kKey, "not base64 !");
  EXPECT_TRUE(PayClaimJournal::Entries().empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString(PayClaimJournal::kBadKey), "not base64 !");
  ASSERT_TRUE(PayClaimJournal::JournalBeforeClaim({E("a", 7, 1, 100)}));
  EXPECT_EQ(PayClaimJournal::Entries().size(), 1u);
}

}  // namespace
