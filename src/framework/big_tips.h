#pragma once
// BigTips: the game's toast, the "新通用提示" label of the Common package, shown on the top
// layer. It lays itself out and animates once it is on stage: pops in, drifts up, fades out
// and removes itself after 1.7 s. At most two count as on screen; a third replaces the newer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/glabel.h"

namespace Master {

class BigTips : public ui::GLabel {
 public:
  BigTips();

  static inline std::vector<std::shared_ptr<BigTips>> _bigTipsList;
  bool _isCostCount = false;

  // Shows msg; nullptr (with the error "需要适配tips的路径") when the packages hold no tip item.
  static BigTips* ShowTips(const std::string& msg);
  // Shows the text of a result code: the language text of its name, else the name itself.
  static BigTips* ShowTips(int32_t code);
  // Disposes every tip on the top layer, last first.
  static void ClearBigTips();

  // Seams to the layers that name result codes and translate texts.
  static inline std::function<std::string(int32_t code)> CodeName;
  static inline std::function<bool(const std::string& key, std::string& text)> GetTextByKey;

 private:
  void OnAddedToStage();
  void RemoveFromList();
};

}  // namespace Master
