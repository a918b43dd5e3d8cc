/*
 * Measures, sizes and draws text fields, plain or with bracket tags. Text set by Setup, SetText or
 * variable substitution ends up in text_, after which the auto-size step recomputes the box with
 * the font and style that drawing also uses. SetVar only stores a value, so FlushVars has to
 * follow before it shows. The rich field parses text_ anew for each draw and records link boxes
 * while placing the pieces, so a click is resolved against the last drawn layout.
 */
#include "ui/gtext_field.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.h"
#include "engine/text_metrics.h"
#include "ui/ui_config.h"
#include "ui/ui_painter.h"
#include "ui/ui_reader.h"

namespace ui {
namespace {

engine::TextAlignment ToEngine(AlignType a) {
  return a == AlignType::Left    ? engine::TextAlignment::Left
         : a == AlignType::Right ? engine::TextAlignment::Right
                                 : engine::TextAlignment::Center;
}

constexpr float kGutter = 2;  // room around the text inside its box

}  // namespace

void GTextField::SetText(const std::string& value) {
  // In template mode the value is a new template, expanded with the variables stored so far.
  if (templateVars) {
    templateText_ = value;
    FlushVars();
    return;
  }
  text_ = value;
  UpdateAutoSize();
}

// Call after changing format_: font, size, weight and line spacing all feed the measured box.
void GTextField::ApplyFormat() {
  UpdateAutoSize();
}

GTextField* GTextField::SetVar(const std::string& varName, const std::string& value) {
  if (!templateVars) {
    templateVars = true;
    // The first variable turns the current text into the template, so its placeholders survive
    // later substitutions.
    templateText_ = text_;
  }
  vars_[varName] = value;
  return this;
}

// Replaces {key} and {key=default} in the template. With "{n=3} left", n set to 5 gives "5 left"
// and n unset gives "3 left"; an unset "{n}" gives nothing. A brace without a closing partner
// stays as text, and inserted values aren't expanded again.
void GTextField::FlushVars() {
  if (!templateVars) return;
  std::string out;
  const std::string& t = templateText_;
  for (size_t i = 0; i < t.size();) {
    if (t[i] == '{') {
      const size_t end = t.find('}', i);
      if (end != std::string::npos) {
        const std::string body = t.substr(i + 1, end - i - 1);
        const size_t eq = body.find('=');
        // Without '=', eq is npos and the whole body becomes the key.
        const std::string key = body.substr(0, eq);
        auto it = vars_.find(key);
        if (it != vars_.end())
          out += it->second;
        else if (eq != std::string::npos)
          out += body.substr(eq + 1);
        i = end + 1;
        continue;
      }
    }
    out.push_back(t[i++]);
  }
  text_ = out;
  UpdateAutoSize();
}

std::string GTextField::ResolvedFont() const {
  return UIConfig::FontFile(format_.font.empty() ? UIConfig::defaultFont : format_.font);
}

// Width of the widest line, splitting at newlines only; neither wrapping nor the gutter is
// counted.
float GTextField::textWidth() const {
  const engine::TextStyle style{format_.size, format_.bold, ResolvedFont()};
  const std::string shown = DisplayText();
  float w = 0;
  size_t start = 0;
  while (true) {
    const size_t nl = shown.find('\n', start);
    const std::string_view line = std::string_view(shown).substr(
        start, nl == std::string::npos ? std::string::npos : nl - start);
    w = std::max(w, engine::TextMetrics::LineWidth(line, style));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return w;
}

float GTextField::textHeight() const {
  const engine::TextStyle style{format_.size, format_.bold, ResolvedFont()};
  const std::string shown = DisplayText();
  const float lineH = engine::TextMetrics::LineHeight(style);
  const float wrapW = width() - 2 * kGutter;
  int lines = 0;
  size_t start = 0;
  while (true) {
    const size_t nl = shown.find('\n', start);
    const std::string_view line = std::string_view(shown).substr(
        start, nl == std::string::npos ? std::string::npos : nl - start);
    int n = 1;
    // With autoSize Both the width is derived from the text, so wrapping at the current width
    // would be circular.
    if (!singleLine && autoSize != AutoSizeType::Both && wrapW > 0) {
      const float lw = engine::TextMetrics::LineWidth(line, style);
      // Estimates wrapped rows from the line's total width, without looking at word breaks: 250
      // wide in 96 gives ceil(2.6) = 3. The max gives an empty line its one row.
      n = std::max(1, static_cast<int>(std::ceil(lw / wrapW)));
    }
    lines += n;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // Spacing lies only between rows: 3 rows of 20 with spacing 4 make 68. The loop runs at least
  // once, so lines is never 0.
  return static_cast<float>(lines) * lineH + static_cast<float>(lines - 1) * format_.lineSpacing;
}

// Adds the gutter on both sides and rounds up, so a text 57.3 wide gets a box of 62. Height mode
// keeps the width, which textHeight wraps against; None and Shrink leave the box alone.
void GTextField::UpdateAutoSize() {
  if (autoSize == AutoSizeType::Both)
    SetSize(std::ceil(textWidth() + 2 * kGutter), std::ceil(textHeight() + 2 * kGutter), true);
  else if (autoSize == AutoSizeType::Height)
    SetSize(width(), std::ceil(textHeight() + 2 * kGutter), true);
}

void GTextField::Draw(UiPainter& p) {
  const std::string shown = DisplayText();
  if (shown.empty()) return;
  float size = format_.size;
  if (autoSize == AutoSizeType::Shrink) {
    const float w = textWidth();
    // Scales the size by the ratio of room to text: in a box 104 wide, text measuring 200 at size
    // 20 is drawn at 20 * 100 / 200 = 10. The box itself doesn't change.
    if (w > width() - 2 * kGutter && w > 0) size *= (width() - 2 * kGutter) / w;
  }
  // textHeight measures at the authored size, so it is scaled to the drawn one. The cap at the box
  // height keeps top from going negative for middle and bottom alignment.
  const float th = std::min(height(), textHeight() * size / format_.size + 2 * kGutter);
  float top = 0;
  if (format_.verticalAlign == VertAlignType::Middle) top = (height() - th) / 2;
  if (format_.verticalAlign == VertAlignType::Bottom) top = height() - th;
  const engine::Rect box{kGutter, top, std::max(1.0f, width() - 2 * kGutter), th};
  p.AddText(shown, box, size, DisplayColor(), ToEngine(format_.align), format_.bold,
            ResolvedFont());
}

void GTextField::Setup(const nlohmann::json& item, const std::string& where) {
  GObject::Setup(item, where);
  Reader r(item, where);
  format_.font = r.String("font", format_.font);
  if (!format_.font.empty() && !std::filesystem::exists(UIConfig::FontFile(format_.font))) {
    // Reported here, where the package and the item are known; the default face draws it.
    engine::Debug::LogError("UIPackage: " + where + ": the font \"" + format_.font + "\" (" +
                            UIConfig::FontFile(format_.font) +
                            ") is missing; the default font is used");
    // ResolvedFont takes an empty name as the default font, so measuring and drawing both switch
    // to it.
    format_.font.clear();
  }
  format_.size = r.Float("fontSize", format_.size);
  format_.color = r.Color("color", format_.color);
  format_.bold = r.Bool("bold", format_.bold);
  format_.lineSpacing = r.Float("lineSpacing", format_.lineSpacing);
  // An entry without this key sets left, whatever format_ held before; font, size and colour keep
  // their current value instead.
  const std::string a = r.String("align", "left");
  if (a == "left")
    format_.align = AlignType::Left;
  else if (a == "center")
    format_.align = AlignType::Center;
  else if (a == "right")
    format_.align = AlignType::Right;
  else
    r.Fail("align", "expected left, center or right, got \"" + a + "\"");
  const std::string v = r.String("valign", "top");
  if (v == "top")
    format_.verticalAlign = VertAlignType::Top;
  else if (v == "middle")
    format_.verticalAlign = VertAlignType::Middle;
  else if (v == "bottom")
    format_.verticalAlign = VertAlignType::Bottom;
  else
    r.Fail("valign", "expected top, middle or bottom, got \"" + v + "\"");
  const std::string as = r.String("autoSize", "none");
  if (as == "none")
    autoSize = AutoSizeType::None;
  else if (as == "both")
    autoSize = AutoSizeType::Both;
  else if (as == "height")
    autoSize = AutoSizeType::Height;
  else if (as == "shrink")
    autoSize = AutoSizeType::Shrink;
  else
    r.Fail("autoSize", "expected none, both, height or shrink, got \"" + as + "\"");
  singleLine = r.Bool("singleLine", singleLine);
  text_ = r.String("text", text_);
  // Taken before variables are expanded, so it holds the authored text with its placeholders.
  designText = text_;
  if (r.Bool("templateVars", false)) {
    templateVars = true;
    templateText_ = text_;
    FlushVars();
  }
  // Comes last because the measurement depends on the font, size, mode, singleLine and text read
  // above.
  UpdateAutoSize();
}

// ---- rich text ----

namespace {
// Accepts exactly "#rrggbb" in either case; "#ff8000" gives (1, 128/255, 0) with alpha 1. On
// failure out is left untouched.
bool ParseHex(std::string_view s, engine::Color& out) {
  if (s.size() != 7 || s[0] != '#') return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int v[6];
  for (int i = 0; i < 6; ++i)
    if ((v[i] = hex(s[static_cast<size_t>(i) + 1])) < 0) return false;
  out = {static_cast<float>(v[0] * 16 + v[1]) / 255, static_cast<float>(v[2] * 16 + v[3]) / 255,
         static_cast<float>(v[4] * 16 + v[5]) / 255, 1};
  return true;
}
}  // namespace

// Splits text_ into runs of uniform style. Characters gather in cur, and each recognised tag
// flushes them before changing the state, so a run keeps the style it was written under:
// "a[b]c[/b]" gives a plain "a" and a bold "c".
std::vector<GRichTextField::Piece> GRichTextField::Parse() const {
  std::vector<Piece> out;
  std::vector<engine::Color> colors{format_.color};
  std::vector<float> sizes{format_.size};
  // A depth rather than a flag, so nested [b] tags stay bold until as many [/b] have closed them.
  int bold = format_.bold ? 1 : 0;
  bool pendingBreak = false;
  std::string cur;
  std::string link;
  auto flush = [&] {
    // Returning early leaves pendingBreak set, so a break waits for the next piece that has text.
    if (cur.empty()) return;
    out.push_back({cur, colors.back(), sizes.back(), bold > 0, pendingBreak, link});
    pendingBreak = false;
    cur.clear();
  };
  const std::string& s = text_;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '[') {
      const size_t end = s.find(']', i);
      if (end != std::string::npos) {
        const std::string tag = s.substr(i + 1, end - i - 1);
        bool known = true;
        engine::Color c;
        if (tag == "b") {
          flush();
          ++bold;
        } else if (tag == "/b") {
          flush();
          bold = std::max(0, bold - 1);
        } else if (tag == "br") {
          flush();
          pendingBreak = true;
        } else if (tag.rfind("color=", 0) == 0 && ParseHex(tag.substr(6), c)) {
          flush();
          colors.push_back(c);
        } else if (tag == "/color" && colors.size() > 1) {
          // The base colour is never popped, which keeps colors.back() valid. A closing tag with
          // nothing open counts as unknown and shows as text; sizes work the same way.
          flush();
          colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0 && tag.size() > 5 &&
                   tag.find_first_not_of("0123456789", 5) == std::string::npos) {
          flush();
          sizes.push_back(static_cast<float>(std::stoi(tag.substr(5))));
        } else if (tag == "/size" && sizes.size() > 1) {
          flush();
          sizes.pop_back();
        } else if (tag.rfind("url=", 0) == 0) {
          flush();
          // Links don't nest: a new url replaces the current one, and a single closing tag ends
          // it.
          link = tag.substr(4);
        } else if (tag == "/url") {
          flush();
          link.clear();
        } else
          known = false;
        // An unknown tag falls through and its '[' is added as an ordinary character, so "[x]"
        // appears as typed.
        if (known) {
          i = end + 1;
          continue;
        }
      }
    }
    if (s[i] == '\n') {
      flush();
      pendingBreak = true;
      ++i;
      continue;
    }
    cur.push_back(s[i]);
    ++i;
  }
  flush();
  return out;
}

std::string GRichTextField::plainText() const {
  std::string out;
  for (const Piece& p : Parse()) {
    if (p.lineBreak) out += '\n';
    out += p.text;
  }
  return out;
}

GRichTextField::GRichTextField() {
  onClick.Add(EventCallback([this](EventContext& c) {
    const std::string id = LinkAt(RootToLocal(c.position));
    if (id.empty()) return;
    // A link handler may release the field, so it is held until the call returns.
    auto keep = shared_from_this();
    onClickLink.Call(std::any(id));
  }));
}

// Looks through the boxes of the last Draw, in local coordinates; before the first draw there are
// none, and the result is empty.
std::string GRichTextField::LinkAt(engine::Vec2 local) const {
  for (const LinkBox& l : links_)
    if (l.box.Contains(local)) return l.link;
  return {};
}

void GRichTextField::Draw(UiPainter& p) {
  links_.clear();
  // Pieces flow left to right and wrap at the box's width as whole pieces; each line is then
  // placed by the alignment.
  struct Placed {
    const Piece* piece;
    float x, w;
  };
  // Placed entries point into this vector, so it must stay unchanged until the drawing loop is
  // done.
  const std::vector<Piece> pieces = Parse();
  std::vector<std::vector<Placed>> lines(1);
  std::vector<float> lineHeights(1, 0);
  float x = 0;
  const float maxW = width() - 4;
  for (const Piece& pc : pieces) {
    const engine::TextStyle st{pc.size, pc.bold, ResolvedFont()};
    const float w = engine::TextMetrics::LineWidth(pc.text, st);
    // Wraps before a piece that would overflow: with maxW 100, a piece of 50 after one of 60
    // starts a new line. The x > 0 test leaves an oversized piece on the line it would begin,
    // instead of putting an empty line above it.
    if (pc.lineBreak || (x > 0 && x + w > maxW && !singleLine)) {
      lines.emplace_back();
      lineHeights.push_back(0);
      x = 0;
    }
    lines.back().push_back({&pc, x, w});
    // The tallest piece sets the height of the whole line.
    lineHeights.back() = std::max(lineHeights.back(), engine::TextMetrics::LineHeight(st));
    x += w;
  }
  float total = 0;
  for (float h : lineHeights) total += h + format_.lineSpacing;
  float y = format_.verticalAlign == VertAlignType::Middle   ? (height() - total) / 2
            : format_.verticalAlign == VertAlignType::Bottom ? height() - total
                                                             : 2;
  for (size_t li = 0; li < lines.size(); ++li) {
    float lw = 0;
    // The line's width is the right end of its furthest piece. In a field 200 wide, a line of 80
    // starts at 60 when centred and at 118 when right-aligned.
    for (auto& pl : lines[li]) lw = std::max(lw, pl.x + pl.w);
    float x0 = 2;
    if (format_.align == AlignType::Center) x0 = (width() - lw) / 2;
    if (format_.align == AlignType::Right) x0 = width() - 2 - lw;
    for (auto& pl : lines[li]) {
      if (!pl.piece->link.empty()) {
        // The click area spans the full line height, so a small link beside larger text can be hit
        // anywhere in its row.
        links_.push_back({{x0 + pl.x, y, pl.w, lineHeights[li]}, pl.piece->link});
        p.AddRect({x0 + pl.x, y + lineHeights[li] - 2, pl.w, 1.5f}, pl.piece->color);
      }
      // The text box is wider than measured (40 becomes 58), leaving room if the painter needs
      // slightly more. Left alignment keeps that slack from shifting the text.
      p.AddText(pl.piece->text, {x0 + pl.x, y, pl.w * 1.25f + 8, lineHeights[li]}, pl.piece->size,
                pl.piece->color, engine::TextAlignment::Left, pl.piece->bold, ResolvedFont());
    }
    y += lineHeights[li] + format_.lineSpacing;
  }
}

}  // namespace ui
