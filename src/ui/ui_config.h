#pragma once
// UIConfig: settings of the whole kit. Fonts are named: a text format's font (or the
// default font) is a name of `fonts` or a font file path; the name "" means the backend's
// default face (which falls back to Noto Sans CJK for CJK characters).
#include <map>
#include <string>

#include "engine/math.h"

namespace ui {

struct UIConfig {
  static inline std::string defaultFont;
  static inline std::map<std::string, std::string> fonts{
      {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"NotoSansCJK", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
  };
  static inline engine::Color modalLayerColor{0, 0, 0, 0.4f};
  // The colour of a focused text input's caret and selection.
  static inline engine::Color inputHighlightColor{0.35f, 0.6f, 1.0f, 1};
  static inline int32_t touchDragSensitivity = 10;
  static inline float defaultScrollStep = 25;
  // The file a font name stands for ("" for the backend's default face).
  static std::string FontFile(const std::string& name) {
    if (name.empty()) return {};
    auto it = fonts.find(name);
    return it == fonts.end() ? name : it->second;
  }
};

}  // namespace ui
