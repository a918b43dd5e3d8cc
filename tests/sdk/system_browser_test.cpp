/*
 * Checks that SystemBrowser::Open refuses and logs addresses that are not web addresses, and hands
 * an https address on unchanged; the fixture's opened list stands in for a real browser.
 */
#include "sdk/bridge/system_browser.h"

#include <gtest/gtest.h>

#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::bridge::SystemBrowser;

using SystemBrowserTest = SdkFixture;

TEST_F(SystemBrowserTest, OnlyWebAddressesAreOpened) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "-h", "ftp://x"}) {
    EXPECT_FALSE(SystemBrowser::Open(url)) << url;
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Contains("not a web address, not opened: file:///etc/passwd"));
  EXPECT_TRUE(SystemBrowser::Open("https://example.invalid/terms"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/terms"}));
}

}  // namespace
}  // namespace sdk_test
