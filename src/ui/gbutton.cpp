/*
 * Turns touch, click and controller events into the page of the button's own "button" controller.
 * The listeners added in the constructor and the setters change down_ or selected_ and then call
 * UpdateState, which picks a page from those two flags and grayed(). For a Radio button, selection
 * runs both ways: selecting it turns the parent's related controller to pageOption, and a change
 * of that controller sets selected_ again.
 */
#include "ui/gbutton.h"

#include "ui/controller.h"
#include "ui/ui_reader.h"

namespace ui {

GButton::GButton() {
  // The button's own state machine runs before any listener of the game.
  onTouchBegin.Add(EventCallback([this](EventContext&) {
    down_ = true;
    UpdateState();
  }));
  onTouchEnd.Add(EventCallback([this](EventContext&) {
    down_ = false;
    UpdateState();
  }));
  // selected_ changes before onChanged fires, so a listener reads the new value. A Radio button
  // that is already selected stays so without an event.
  onClick.Add(EventCallback([this](EventContext&) {
    if (!changeStateOnClick) return;
    if (mode == ButtonMode::Check) {
      SetSelected(!selected_);
      onChanged.Call();
    } else if (mode == ButtonMode::Radio && !selected_) {
      SetSelected(true);
      onChanged.Call();
    }
  }));
}

void GButton::SetSelected(bool value) {
  if (mode == ButtonMode::Common) return;
  if (selected_ == value) return;
  selected_ = value;
  if (!selectedTitle.empty() && GetTextField())
    GLabel::SetTitle(selected_ ? selectedTitle : title_);
  // selected_ must be set by now: the page change calls back HandleControllerChanged on the
  // parent's children, where Radio buttons tied to other pages drop their selection.
  if (selected_ && mode == ButtonMode::Radio && !relatedController.empty() && parent())
    if (Controller* c = parent()->GetController(relatedController)) c->SetSelectedPage(pageOption);
  UpdateState();
}

void GButton::FireClick(bool downEffect) {
  if (downEffect) {
    down_ = true;
    UpdateState();
    down_ = false;
    UpdateState();
  }
  // A click listener may drop the last other reference to the button; this one keeps it alive
  // until Call returns.
  auto keep = shared_from_this();
  EventContext c;
  c.initiator = this;
  onClick.Call(c);
}

void GButton::SetGrayed(bool g) {
  GLabel::SetGrayed(g);
  UpdateState();
}

void GButton::HandleControllerChanged(Controller& c) {
  GLabel::HandleControllerChanged(c);
  if (mode == ButtonMode::Radio && !relatedController.empty() && c.name() == relatedController &&
      c.parent() == parent()) {
    // Written directly instead of through SetSelected, so following the controller neither selects
    // a page again nor fires onChanged.
    selected_ = c.selectedPage() == pageOption;
    UpdateState();
  }
}

void GButton::SetState(const char* page) {
  Controller* c = GetController("button");
  if (!c) return;
  // A missing "selectedOver" falls back to "down", so a selected button still looks pressed in.
  // Other missing pages leave the current one.
  if (c->HasPage(page))
    c->SetSelectedPage(page);
  else if (std::string_view(page) == SELECTED_OVER)
    c->SetSelectedPage(DOWN);
}

void GButton::UpdateState() {
  if (grayed() && GetController("button") && GetController("button")->HasPage(DISABLED)) {
    SetState(DISABLED);
    return;
  }
  if (selected_)
    SetState(down_ ? DOWN : SELECTED_OVER);
  else
    SetState(down_ ? DOWN : UP);
}

void GButton::ConstructDone() {
  GLabel::ConstructDone();
  UpdateState();
}

void GButton::Setup(const nlohmann::json& item, const std::string& where) {
  GLabel::Setup(item, where);
  Reader r(item, where);
  const std::string m = r.String("mode", "common");
  if (m == "common")
    mode = ButtonMode::Common;
  else if (m == "check")
    mode = ButtonMode::Check;
  else if (m == "radio")
    mode = ButtonMode::Radio;
  else
    r.Fail("mode", "expected common, check or radio, got \"" + m + "\"");
  title_ = r.String("title", title_);
  selectedTitle = r.String("selectedTitle", selectedTitle);
  icon_ = r.String("icon", icon_);
  selected_ = r.Bool("selected", selected_);
  relatedController = r.String("controller", relatedController);
  pageOption = r.String("page", pageOption);
}

}  // namespace ui
