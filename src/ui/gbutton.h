#pragma once
// GButton: a label that is pressed. Its "button" controller (when it has one) follows its
// state through the pages "up", "down", "over", "selectedOver" (and "disabled" when it is
// grayed). A Check button toggles `selected` on each click; a Radio button selects itself.
// The click event is the object's onClick; onChanged fires when `selected` changes by a click.
#include <string>

#include "ui/glabel.h"

namespace ui {

enum class ButtonMode { Common, Check, Radio };

class GButton : public GLabel {
 public:
  static constexpr const char* UP = "up";
  static constexpr const char* DOWN = "down";
  static constexpr const char* OVER = "over";
  static constexpr const char* SELECTED_OVER = "selectedOver";
  static constexpr const char* DISABLED = "disabled";

  GButton();

  ButtonMode mode = ButtonMode::Common;
  bool selected() const { return selected_; }
  void SetSelected(bool value);
  bool changeStateOnClick = true;
  // Selected-state title and icon, when authored.
  std::string selectedTitle;
  std::string selectedIcon;
  // The controller of the parent that a Radio button selects a page of (page = pageOption).
  std::string relatedController;
  std::string pageOption;
  // Where the button is pressed now (down state).
  bool down() const { return down_; }

  // Acts as if the player clicked it (the driver's ui.click, keyboard activation).
  void FireClick(bool downEffect = true);
  void SetGrayed(bool g) override;
  // A Radio button follows its related controller of the parent.
  void HandleControllerChanged(Controller& c) override;
  void ConstructDone() override;
  void Setup(const nlohmann::json& item, const std::string& where) override;

  EventListener onChanged{this, "onChanged"};

 private:
  void SetState(const char* page);
  void UpdateState();
  bool selected_ = false;
  bool down_ = false;
};

}  // namespace ui
