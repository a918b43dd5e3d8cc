#pragma once
// LoginBigTips: a short toast on the top layer for the account screens: it pops in, drifts
// up and fades out after 1.5 s. At most two stay on screen: a third replaces the newer one.
#include <memory>
#include <string>
#include <vector>

#include "ui/glabel.h"
#include "ui/gtween.h"

namespace Master {

class LoginBigTips {
 public:
  struct TipsData {
    int32_t tag = 1;  // 1 while the tip counts as on screen
    std::vector<std::shared_ptr<ui::GTweener>> tweenList;
    TipsData() { tweenList.reserve(8); }
  };

  static inline std::vector<std::shared_ptr<ui::GObject>> _bigTipsList;
  static constexpr const char* kTipsUrl = "ui://UserLogin/新通用提示";

  // Shows msg; nullptr when the tip item is missing (logged by the kit).
  static ui::GObject* ShowTips(const std::string& msg);
  static TipsData* DataOf(ui::GObject* tip);
};

}  // namespace Master
