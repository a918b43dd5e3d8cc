#pragma once
// Where the SDL backends find their fonts. DejaVu Sans covers Latin with the Vietnamese
// diacritics; Debian ships it in fonts-dejavu-core.
#include <string>

namespace engine {

struct FontOptions {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // When this one is missing, the regular face is emboldened instead.
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine
