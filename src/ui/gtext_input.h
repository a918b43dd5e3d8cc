#pragma once
// GTextInput: an editable single-line (or multi-line) text field. It takes keyboard focus
// when clicked (or through Tab), shows a caret and a selection, and edits through the
// engine's keyboard: typed text, the input method's composition (shown underlined at the
// caret until committed), Backspace/Delete, Left/Right/Home/End (Shift selects), Ctrl+A,
// Ctrl+C/X/V through the clipboard, Return (submit; a new line when multi-line).
//
// promptText shows (greyed) while the text is empty; designPromptText keeps the authored
// prompt for the language layer. displayAsPassword draws one '*' per character. maxLength
// counts code points (0: no limit); typed or pasted text beyond it is cut.
#include <cstdint>
#include <string>

#include "engine/keyboard.h"
#include "ui/gtext_field.h"

namespace ui {

class GTextInput : public GTextField {
 public:
  GTextInput();

  std::string promptText;
  std::string designPromptText;
  bool displayAsPassword = false;
  int32_t maxLength = 0;
  bool editable = true;
  // Characters outside this set are dropped when typed (empty: everything). A plain list
  // of allowed characters, e.g. "0123456789".
  std::string restrict;

  void SetText(const std::string& value) override;
  // Caret and selection, in code points.
  int32_t caretPosition() const { return caret_; }
  void SetCaretPosition(int32_t pos);
  int32_t selectionStart() const { return std::min(anchor_, caret_); }
  int32_t selectionEnd() const { return std::max(anchor_, caret_); }
  void SetSelection(int32_t start, int32_t length);
  std::string selectedText() const;
  void ReplaceSelection(const std::string& utf8);
  // The composition in progress ("" when none).
  const std::string& compositionText() const { return composition_; }

  // The caret position nearest to a local x (a click in the text puts the caret there).
  int32_t PositionAt(float localX) const;

  // Keyboard events while focused; true when taken.
  bool HandleKey(const engine::KeyEvent& e);

  // Fired when the text changes (typing, paste, deletion; not SetText), and on Return.
  EventListener onChanged{this, "onChanged"};
  EventListener onSubmit{this, "onSubmit"};

  void Draw(UiPainter& painter) override;
  void Tick(float dt) override;
  void Setup(const nlohmann::json& item, const std::string& where) override;

 protected:
  std::string DisplayText() const override;
  engine::Color DisplayColor() const override;

 private:
  int32_t Length() const;
  // The x of a caret position inside the box (text laid out from the left).
  float CaretX(int32_t pos) const;
  void Insert(const std::string& utf8);
  void Changed();

  int32_t caret_ = 0;
  int32_t anchor_ = 0;
  std::string composition_;
  int32_t compositionCursor_ = 0;
  float blink_ = 0;
};

}  // namespace ui
