#pragma once
// How much room a line of text takes, for layouts that must know before a backend draws it
// (auto-sized labels, a text input's caret and selection). Backends that draw text install
// a measurer from their font library; without one (headless tests) an estimate from the
// code points is used: 0.55 em for narrow scripts, 1 em for CJK and full-width forms.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

struct TextStyle {
  float fontSize = 24;
  bool bold = false;
  std::string font;  // a font file; empty is the backend's default face
};

class TextMetrics {
 public:
  // The width of one line (no wrapping; '\n' is not expected) in the style's units.
  static float LineWidth(std::string_view utf8, const TextStyle& style);
  // The line height for a font size.
  static float LineHeight(const TextStyle& style) { return style.fontSize * 1.25f; }
  static float EstimateLineWidth(std::string_view utf8, const TextStyle& style);

  using Measurer = std::function<float(std::string_view, const TextStyle&)>;
  // nullptr returns to the estimate.
  static void SetMeasurer(Measurer measurer);
};

// Code points of UTF-8 text (invalid bytes count as one each), and byte offsets between them.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
bool IsWideCodePoint(char32_t c);

}  // namespace engine
