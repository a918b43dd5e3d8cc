/*
 * Keeps a title and an icon in step with the children "title" and "icon". The setters store the
 * value and pass it to the child if there is one of the right type, so a label lacking either
 * child still works.
 */
#include "ui/glabel.h"

#include "ui/gloader.h"
#include "ui/gtext_field.h"

namespace ui {

GTextField* GLabel::GetTextField() const {
  return dynamic_cast<GTextField*>(GetChild("title"));
}

// The child's text wins over title_, so text set directly on the child is seen here.
std::string GLabel::title() const {
  if (GTextField* t = GetTextField()) return t->text();
  return title_;
}

void GLabel::SetTitle(const std::string& value) {
  title_ = value;
  if (GTextField* t = GetTextField()) t->SetText(value);
}

std::string GLabel::icon() const {
  return icon_;
}

void GLabel::SetIcon(const std::string& value) {
  icon_ = value;
  if (auto* l = dynamic_cast<GLoader*>(GetChild("icon"))) l->SetURL(value);
}

engine::Color GLabel::titleColor() const {
  if (GTextField* t = GetTextField()) return t->color();
  return {};
}

void GLabel::SetTitleColor(engine::Color c) {
  if (GTextField* t = GetTextField()) t->SetColor(c);
}

// Settles which side wins once the children exist: a value already stored is pushed into the
// child, while an empty one is taken from what the child was authored with.
void GLabel::ConstructDone() {
  if (GTextField* t = GetTextField()) {
    if (title_.empty())
      title_ = t->text();
    else
      t->SetText(title_);
  }
  if (auto* l = dynamic_cast<GLoader*>(GetChild("icon"))) {
    if (icon_.empty())
      icon_ = l->url();
    else
      l->SetURL(icon_);
  }
}

}  // namespace ui
