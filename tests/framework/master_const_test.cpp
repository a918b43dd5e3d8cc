/*
 * Pins the values of MasterConst. The constants are checked while compiling, the changeable
 * statics while running.
 */
#include "framework/master_const.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Configure::Master::MasterConst;

TEST(MasterConst, ConstantsAndStaticsHaveTheDesignsValues) {
  // A static_assert also demands that the member stays a compile-time constant, so turning it into
  // a variable breaks the build here.
  static_assert(MasterConst::UseNetworkTime);
  static_assert(MasterConst::RequestNetworkTimeMode == 0);
  static_assert(MasterConst::TestAllowFunGameSwitch);
  static_assert(MasterConst::TestAllowFunGameSwitchInterval == 5.0f);
  EXPECT_FALSE(MasterConst::ValidPausePhysic2D);
  EXPECT_FALSE(MasterConst::ValidPausePhysic3D);
  EXPECT_EQ(MasterConst::FlyRewardCashSize, 98.0f);
  EXPECT_EQ(MasterConst::FlyRewardGoldSize, 78.0f);
  EXPECT_TRUE(MasterConst::UseCurrency);
}

TEST(MasterConst, CustomerSupportSettingsAreEmptyUntilTheDeploymentSetsThem) {
  EXPECT_EQ(MasterConst::AI_HELPER_KEY, "");
  EXPECT_EQ(MasterConst::AI_HELPER_DOMAIN, "");
  EXPECT_EQ(MasterConst::AI_HELPER_APP_ID, "");
  MasterConst::AI_HELPER_KEY = "key";
  MasterConst::AI_HELPER_DOMAIN = "help.example";
  MasterConst::AI_HELPER_APP_ID = "app";
  EXPECT_EQ(MasterConst::AI_HELPER_DOMAIN, "help.example");
  // The statics are shared by the process; left filled, they would fail the emptiness checks when
  // this test is repeated in the same run.
  MasterConst::AI_HELPER_KEY.clear();
  MasterConst::AI_HELPER_DOMAIN.clear();
  MasterConst::AI_HELPER_APP_ID.clear();
}

}  // namespace
