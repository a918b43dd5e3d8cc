// The service for the payment page test in the browser (and the claim benchmark): a SQLite
// store, a signed-in account and three open orders. Prints one JSON line {"port", "links",
// "token", "userId"} and serves until its input
// closes, then prints the account's reward list as a second line.
#include <iostream>
#include <string>

#include "pay_client.h"

int main() {
  service::ServiceHarness harness("sqlite");
  const auto session = service::PaySignIn(harness, "page@example.org");
  Net::Json links = Net::Json::array();
  for (int goods : {1, 2, 3}) {
    const auto link = service::PayLink(harness, session, goods, goods == 1 ? 100 : goods == 2 ? 250 : 500);
    if (link.code != 200) {
      std::cerr << "pay_page_server: the link call failed\n";
      return 1;
    }
    links.push_back(link.link);
  }
  // The token and id let the claim benchmark call the reward endpoints as this player.
  std::cout << Net::Json{{"port", harness.Port()}, {"links", links}, {"token", session.token}, {"userId", session.id}}
                   .dump()
            << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  Net::Json ids = Net::Json::array();
  for (const auto& id : service::RewardIds(harness, session)) ids.push_back(id);
  std::cout << Net::Json{{"rewards", ids}}.dump() << std::endl;
  return 0;
}
