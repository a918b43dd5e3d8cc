/*
 * Edits a UTF-8 string while counting caret and selection in code points, so edits decode, change
 * and encode again. Typed, pasted and deleted text goes from HandleKey through Insert to
 * ReplaceSelection, which applies the filters and the length limit; onChanged fires only if the
 * text differs afterwards. The selection is the span between anchor_ and caret_, in either order.
 * Text still being composed stays outside text_ and is merged in only for display.
 */
#include "ui/gtext_input.h"

#include <algorithm>
#include <cmath>

#include "engine/text_metrics.h"
#include "ui/groot.h"
#include "ui/ui_config.h"
#include "ui/ui_painter.h"
#include "ui/ui_reader.h"

namespace ui {
namespace {
// Left margin shared by CaretX and the text box in Draw; if the two differed, the caret would sit
// off the glyphs.
constexpr float kInputGutter = 2;
constexpr float kBlinkPeriod = 1.0f;
const engine::Color kPromptColor{0.55f, 0.55f, 0.55f, 1};
}  // namespace

GTextInput::GTextInput() {
  focusable = true;
  tabStop = true;
  singleLine = true;
  onTouchBegin.Add(EventCallback([this](EventContext& c) {
    // A click during composition leaves the caret alone, since the composition is drawn at that
    // position.
    if (composition_.empty()) SetCaretPosition(PositionAt(RootToLocal(c.position).x));
  }));
}

// Measures each caret position and keeps the nearest; a tie goes to the earlier one because the
// comparison is strict. With carets at 2, 12 and 22, x = 15 gives 1.
int32_t GTextInput::PositionAt(float localX) const {
  const int32_t n = Length();
  int32_t best = 0;
  float bestDistance = std::abs(CaretX(0) - localX);
  for (int32_t i = 1; i <= n; ++i) {
    const float d = std::abs(CaretX(i) - localX);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int32_t GTextInput::Length() const {
  return static_cast<int32_t>(engine::DecodeUtf8(text_).size());
}

// Cuts to maxLength but neither applies restrict nor fires onChanged.
void GTextInput::SetText(const std::string& value) {
  std::u32string cps = engine::DecodeUtf8(value);
  if (maxLength > 0 && static_cast<int32_t>(cps.size()) > maxLength)
    cps.resize(static_cast<size_t>(maxLength));
  text_ = engine::EncodeUtf8(cps);
  caret_ = anchor_ = static_cast<int32_t>(cps.size());
  UpdateAutoSize();
}

void GTextInput::SetCaretPosition(int32_t pos) {
  caret_ = anchor_ = std::clamp(pos, 0, Length());
  blink_ = 0;
}

// A negative length selects to the end. In a 5-character text, start 3 with length 10 is clamped
// to 3 to 5.
void GTextInput::SetSelection(int32_t start, int32_t length) {
  const int32_t n = Length();
  anchor_ = std::clamp(start, 0, n);
  caret_ = length < 0 ? n : std::clamp(start + length, 0, n);
}

std::string GTextInput::selectedText() const {
  const std::u32string cps = engine::DecodeUtf8(text_);
  return engine::EncodeUtf8(
      std::u32string_view(cps).substr(static_cast<size_t>(selectionStart()),
                                      static_cast<size_t>(selectionEnd() - selectionStart())));
}

void GTextInput::ReplaceSelection(const std::string& utf8) {
  std::u32string cps = engine::DecodeUtf8(text_);
  std::u32string add = engine::DecodeUtf8(utf8);
  if (singleLine) std::erase_if(add, [](char32_t c) { return c == '\n' || c == '\r'; });
  // A new line in a multi-line field passes this filter too, so a non-empty restrict has to list
  // it to let it in.
  if (!restrict.empty()) {
    const std::u32string allowed = engine::DecodeUtf8(restrict);
    std::erase_if(add, [&](char32_t c) { return allowed.find(c) == std::u32string::npos; });
  }
  // The selection is erased before the room is counted, so the characters it frees can be reused.
  // With maxLength 5 and two characters of "hello" selected, pasting "abc" finds room for 2 and
  // inserts "ab".
  const size_t s = static_cast<size_t>(selectionStart()), e = static_cast<size_t>(selectionEnd());
  cps.erase(s, e - s);
  if (maxLength > 0) {
    const size_t room =
        static_cast<size_t>(std::max(0, maxLength - static_cast<int32_t>(cps.size())));
    if (add.size() > room) add.resize(room);
  }
  cps.insert(s, add);
  text_ = engine::EncodeUtf8(cps);
  caret_ = anchor_ = static_cast<int32_t>(s + add.size());
  blink_ = 0;
  UpdateAutoSize();
}

void GTextInput::Insert(const std::string& utf8) {
  const std::string before = text_;
  ReplaceSelection(utf8);
  if (text_ != before) Changed();
}

void GTextInput::Changed() {
  onChanged.Call();
}

bool GTextInput::HandleKey(const engine::KeyEvent& e) {
  if (!editable) return false;
  using K = engine::KeyEvent::Kind;
  if (e.kind == K::Text) {
    // Committed text ends the composition; left in place, it would still be drawn and would
    // swallow later keys.
    composition_.clear();
    Insert(e.text);
    return true;
  }
  if (e.kind == K::Composition) {
    composition_ = e.text;
    compositionCursor_ = e.cursor;
    return true;
  }
  if (e.kind != K::KeyDown) return false;
  const bool shift = (e.mods & engine::KeyModShift) != 0;
  const bool ctrl = (e.mods & engine::KeyModCtrl) != 0;
  const int32_t n = Length();
  auto moveTo = [&](int32_t pos) {
    caret_ = std::clamp(pos, 0, n);
    if (!shift) anchor_ = caret_;
    blink_ = 0;
  };
  const std::string& k = e.key;
  if (!composition_.empty()) return true;  // the input method owns the keys while composing
  if (k == "Backspace" || k == "Delete") {
    // With nothing selected, the anchor steps one character away from the caret, and Insert("")
    // deletes that one-character selection. Backspace at the start or Delete at the end is taken
    // without a change.
    if (selectionStart() == selectionEnd()) {
      if (k == "Backspace" && caret_ > 0)
        anchor_ = caret_ - 1;
      else if (k == "Delete" && caret_ < n)
        anchor_ = caret_ + 1;
      else
        return true;
    }
    Insert("");
    return true;
  }
  if (k == "Left") {
    // Without Shift, a selection collapses to its edge instead of the caret moving by one: with 2
    // to 5 selected, Left goes to 2 and Right to 5.
    moveTo(shift || selectionStart() == selectionEnd() ? caret_ - 1 : selectionStart());
    return true;
  }
  if (k == "Right") {
    moveTo(shift || selectionStart() == selectionEnd() ? caret_ + 1 : selectionEnd());
    return true;
  }
  if (k == "Home") {
    moveTo(0);
    return true;
  }
  if (k == "End") {
    moveTo(n);
    return true;
  }
  if (ctrl && (k == "A" || k == "a")) {
    SetSelection(0, -1);
    return true;
  }
  if (ctrl && (k == "C" || k == "c")) {
    // A password is never copied out.
    if (!displayAsPassword && selectionStart() != selectionEnd())
      engine::Keyboard::SetClipboardText(selectedText());
    return true;
  }
  if (ctrl && (k == "X" || k == "x")) {
    if (!displayAsPassword && selectionStart() != selectionEnd()) {
      engine::Keyboard::SetClipboardText(selectedText());
      Insert("");
    }
    return true;
  }
  if (ctrl && (k == "V" || k == "v")) {
    Insert(engine::Keyboard::GetClipboardText());
    return true;
  }
  if (k == "Return" || k == "KP Enter") {
    if (!singleLine) {
      Insert("\n");
    } else {
      onSubmit.Call();
    }
    return true;
  }
  return false;
}

std::string GTextInput::DisplayText() const {
  if (text_.empty() && composition_.empty()) return promptText;
  std::string shown = text_;
  if (displayAsPassword) shown = std::string(static_cast<size_t>(Length()), '*');
  if (!composition_.empty()) {
    // The mask has one '*' per code point, so caret_ is a valid insert position in masked and
    // plain text alike.
    std::u32string cps = engine::DecodeUtf8(shown);
    cps.insert(static_cast<size_t>(caret_), engine::DecodeUtf8(composition_));
    shown = engine::EncodeUtf8(cps);
  }
  return shown;
}

engine::Color GTextInput::DisplayColor() const {
  return text_.empty() && composition_.empty() ? kPromptColor : format_.color;
}

// Measures the text before pos as it is drawn, mask included. The composition is not counted, so
// Draw adds its width when placing the caret.
float GTextInput::CaretX(int32_t pos) const {
  const std::u32string cps = engine::DecodeUtf8(
      displayAsPassword ? std::string(static_cast<size_t>(Length()), '*') : text_);
  const std::string head = engine::EncodeUtf8(std::u32string_view(cps).substr(
      0, static_cast<size_t>(std::clamp(pos, 0, static_cast<int32_t>(cps.size())))));
  const engine::TextStyle style{format_.size, format_.bold, ResolvedFont()};
  return kInputGutter + engine::TextMetrics::LineWidth(head, style);
}

void GTextInput::Draw(UiPainter& p) {
  const engine::TextStyle style{format_.size, format_.bold, ResolvedFont()};
  const float lineH = engine::TextMetrics::LineHeight(style);
  const float top = (height() - lineH) / 2;
  const bool hasFocus = focused();
  if (hasFocus && selectionStart() != selectionEnd() && composition_.empty()) {
    const float x0 = CaretX(selectionStart()), x1 = CaretX(selectionEnd());
    engine::Color sel = UIConfig::inputHighlightColor;
    sel.a *= 0.45f;
    p.AddRect({x0, top, x1 - x0, lineH}, sel);
  }
  // Inputs draw left-aligned from the caret's origin so the caret matches the glyphs.
  const std::string shown = DisplayText();
  // The text box is wider than the field, so this clip is what cuts long text at the field's
  // edges.
  p.PushClip({0, 0, width(), height()});
  if (!shown.empty())
    p.AddText(shown, {kInputGutter, top, std::max(1.0f, width() * 4), lineH}, format_.size,
              DisplayColor(), engine::TextAlignment::Left, format_.bold, ResolvedFont());
  if (!composition_.empty()) {
    const float x0 = CaretX(caret_);
    const float w = engine::TextMetrics::LineWidth(composition_, style);
    p.AddRect({x0, top + lineH - 2, w, 2}, format_.color);
  }
  // The caret shows during the first half of each period. Edits and caret moves set blink_ to 0,
  // so it is visible right after them.
  if (hasFocus && blink_ < kBlinkPeriod / 2) {
    const float cx =
        composition_.empty()
            ? CaretX(caret_)
            : CaretX(caret_) + engine::TextMetrics::LineWidth(
                                   engine::EncodeUtf8(engine::DecodeUtf8(composition_)
                                                          .substr(0, static_cast<size_t>(std::max(
                                                                         0, compositionCursor_)))),
                                   style);
    p.AddRect({cx, top, 2, lineH}, UIConfig::inputHighlightColor);
  }
  p.PopClip();
}

void GTextInput::Tick(float dt) {
  blink_ += dt;
  // Subtracting keeps the remainder, so the rhythm does not slip: 0.95 plus 0.1 wraps to 0.05.
  if (blink_ >= kBlinkPeriod) blink_ -= kBlinkPeriod;
}

void GTextInput::Setup(const nlohmann::json& item, const std::string& where) {
  GTextField::Setup(item, where);
  Reader r(item, where);
  promptText = r.String("promptText", promptText);
  designPromptText = promptText;
  displayAsPassword = r.Bool("password", displayAsPassword);
  maxLength = r.Int("maxLength", maxLength);
  editable = r.Bool("editable", editable);
  restrict = r.String("restrict", restrict);
  singleLine = r.Bool("singleLine", true);
  tabStop = r.Bool("tabStop", true);
  // Done last, from the text as the base setup left it.
  caret_ = anchor_ = Length();
}

}  // namespace ui
