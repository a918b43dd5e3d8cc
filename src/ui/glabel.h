#pragma once
// GLabel: a component with a title and an icon: its child "title" (a text field) shows the
// title and its child "icon" (a loader) the icon. Buttons are labels with states.
#include <string>

#include "ui/gcomponent.h"

namespace ui {

class GTextField;
class GLoader;

class GLabel : public GComponent {
 public:
  std::string title() const;
  void SetTitle(const std::string& value);
  std::string text() const override { return title(); }
  void SetText(const std::string& value) override { SetTitle(value); }
  std::string icon() const override;
  void SetIcon(const std::string& value) override;
  engine::Color titleColor() const;
  void SetTitleColor(engine::Color c);
  GTextField* GetTextField() const;

  void ConstructDone() override;

 protected:
  std::string title_;
  std::string icon_;
};

}  // namespace ui
