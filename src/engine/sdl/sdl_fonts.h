#pragma once
// Where the SDL backends find their fonts. DejaVu Sans covers Latin with the Vietnamese
// diacritics; Debian ships it in fonts-dejavu-core. Noto Sans CJK (fonts-noto-cjk) draws
// Chinese, Japanese and Korean: a run in the default face that holds such characters is
// drawn with it instead.
#include <string>

namespace engine {

struct FontOptions {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // When this one is missing, the regular face is emboldened instead.
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
};

}  // namespace engine
