#pragma once
// Reaching kit objects from outside (the automation driver, tests): objects by a path of
// names from the root joined by "/", and a click delivered as a player's touch at the
// object's centre, through the same hit testing a real touch takes.
#include <string>
#include <string_view>

namespace ui {

class GObject;
class GRoot;

// nullptr when a step is missing. Loader content is stepped into like a child.
GObject* FindByPath(GRoot& root, std::string_view slashPath);
// The names from the root to obj joined by "/".
std::string PathOf(const GObject& obj);
// Presses and releases at the object's centre. "" on success; otherwise why nothing was
// clicked (hidden, not touchable, or covered by another object, which is named).
std::string ClickAsPlayer(GRoot& root, GObject& obj);

}  // namespace ui
