#pragma once
// Controller: a named set of pages (page names; ids are the indexes) of a component, one of
// them selected. Children with gears follow the selected page; buttons drive their "button"
// controller through its pages up, down, over, selectedOver (and disabled).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/event_listener.h"

namespace ui {

class GComponent;

class Controller {
 public:
  Controller(GComponent* owner, std::string name, std::vector<std::string> pageNames);

  const std::string& name() const { return name_; }
  GComponent* parent() const { return owner_; }
  int32_t pageCount() const { return static_cast<int32_t>(pages_.size()); }
  const std::vector<std::string>& pageNames() const { return pages_; }
  int32_t selectedIndex() const { return selected_; }
  // Out-of-range indexes are ignored. Fires onChanged when the page changes.
  void SetSelectedIndex(int32_t index);
  std::string selectedPage() const;
  // An unknown page name is ignored.
  void SetSelectedPage(std::string_view page);
  int32_t previousIndex() const { return previous_; }
  std::string previousPage() const;
  bool HasPage(std::string_view page) const;
  int32_t PageIndex(std::string_view page) const;

  // Fired after the page changed and the gears followed.
  EventListener onChanged;

 private:
  GComponent* owner_;
  std::string name_;
  std::vector<std::string> pages_;
  int32_t selected_ = 0;
  int32_t previous_ = -1;
};

}  // namespace ui
