/*
 * Measures a line of text and converts between UTF-8 and code points. LineWidth hands the text to
 * the installed measurer if there is one; otherwise it decodes the text and adds up a rough width
 * per code point. The measurer is shared by the whole process, so installing one affects later
 * calls everywhere.
 */
#include "engine/text_metrics.h"

namespace engine {
namespace {
// Built on first use, so a measurer can be installed even during static initialisation.
TextMetrics::Measurer& M() {
  static TextMetrics::Measurer m;
  return m;
}
}  // namespace

bool IsWideCodePoint(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot lead.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead's payload bits; each continuation byte adds six more. C3 A9 gives 3, then 3 *
    // 64 + 0x29 = 0xE9.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Skips one byte, not n, because the byte that broke the sequence may itself start a valid
    // one.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

float TextMetrics::EstimateLineWidth(std::string_view utf8, const TextStyle& style) {
  float em = 0;
  // "a b" is 0.55 + 0.3 + 0.55 = 1.4 em, so 33.6 wide at size 24.
  for (char32_t c : DecodeUtf8(utf8)) em += IsWideCodePoint(c) ? 1.0f : (c == ' ' ? 0.3f : 0.55f);
  return em * style.fontSize * (style.bold ? 1.05f : 1.0f);
}

float TextMetrics::LineWidth(std::string_view utf8, const TextStyle& style) {
  if (M()) return M()(utf8, style);
  return EstimateLineWidth(utf8, style);
}

void TextMetrics::SetMeasurer(Measurer measurer) {
  M() = std::move(measurer);
}

}  // namespace engine
