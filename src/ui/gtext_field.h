#pragma once
// GTextField: a label. The text is drawn in its box with a format (font, size, colour,
// alignment); autoSize grows the box to the text. The text it was authored with is kept as
// designText: the language layer finds translations by it.
//
// GRichTextField: the same with inline markup: [b]...[/b], [color=#rrggbb]...[/color],
// [size=N]...[/size] and [br]; each run of one style is drawn as its own piece.
#include <map>
#include <string>
#include <vector>

#include "engine/render_types.h"
#include "ui/gobject.h"

namespace ui {

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };
enum class AutoSizeType { None, Both, Height, Shrink };

struct TextFormat {
  std::string font;  // a font name of UIConfig, or a font file; "" is UIConfig::defaultFont
  float size = 24;
  engine::Color color{0, 0, 0, 1};
  bool bold = false;
  AlignType align = AlignType::Left;
  VertAlignType verticalAlign = VertAlignType::Top;
  float lineSpacing = 3;
};

class GTextField : public GObject {
 public:
  std::string text() const override { return text_; }
  void SetText(const std::string& value) override;
  // The text the object was authored with (never changed by SetText).
  std::string designText;

  TextFormat& textFormat() { return format_; }
  const TextFormat& textFormat() const { return format_; }
  // Re-applies the format after it was changed (and after the default font changed).
  void ApplyFormat();
  AlignType align() const { return format_.align; }
  void SetAlign(AlignType a) { format_.align = a; }
  VertAlignType verticalAlign() const { return format_.verticalAlign; }
  void SetVerticalAlign(VertAlignType a) { format_.verticalAlign = a; }
  engine::Color color() const { return format_.color; }
  void SetColor(engine::Color c) { format_.color = c; }
  AutoSizeType autoSize = AutoSizeType::None;
  bool singleLine = false;
  // Whether the format's font is the kit's default font (follows UIConfig::defaultFont).
  bool UsesDefaultFont() const { return format_.font.empty(); }
  // The font file the text is drawn with now.
  std::string ResolvedFont() const;

  // Template variables: "{name=default}" in the text shows the variable's value (or the
  // default) once FlushVars runs.
  GTextField* SetVar(const std::string& varName, const std::string& value);
  void FlushVars();
  bool templateVars = false;

  // Width of the text laid out on one line (no wrapping), in local units.
  float textWidth() const;
  float textHeight() const;

  void Draw(UiPainter& painter) override;
  void Setup(const nlohmann::json& item, const std::string& where) override;

 protected:
  // What is drawn (inputs draw a password mask or the prompt instead).
  virtual std::string DisplayText() const { return text_; }
  virtual engine::Color DisplayColor() const { return format_.color; }
  void UpdateAutoSize();
  std::string text_;
  TextFormat format_;
  std::map<std::string, std::string> vars_;
  std::string templateText_;
};

class GRichTextField : public GTextField {
 public:
  struct Piece {
    std::string text;
    engine::Color color;
    float size;
    bool bold;
    bool lineBreak = false;  // a break before this piece
    std::string link;        // [url=id]...[/url]: the link id
  };
  // Fired when a link piece is clicked; `data` is the link id (std::string).
  EventListener onClickLink{this, "onClickLink"};
  GRichTextField();
  // The link id at a local point ("" when none), from the last drawn layout.
  std::string LinkAt(engine::Vec2 local) const;
  // The markup parsed into styled pieces (unknown tags are kept as text).
  std::vector<Piece> Parse() const;
  // The text without markup.
  std::string plainText() const;

  void Draw(UiPainter& painter) override;

 private:
  struct LinkBox {
    engine::Rect box;
    std::string link;
  };
  std::vector<LinkBox> links_;
};

}  // namespace ui
