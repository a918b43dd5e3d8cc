#pragma once
// SNameTree: cached name-path access to the children of a UI object:
//   names["frame"]["closeButton"].asButton()
// Each lookup is made once and kept; changing the owner empties the cache. A list owner
// also answers an integer name with its item at that index.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/gobject.h"

namespace ui {
class GButton;
class GComboBox;
class GComponent;
class GGraph;
class GGroup;
class GImage;
class GLabel;
class GList;
class GLoader;
class GMovieClip;
class GProgressBar;
class GRichTextField;
class GSlider;
class GTextField;
class GTextInput;
class GTree;
}  // namespace ui

namespace Master {

class SNameTree {
 public:
  SNameTree() = default;
  explicit SNameTree(ui::GObject* owner);

  ui::GObject* owner() const;
  // A different owner empties the cache.
  void SetOwner(ui::GObject* owner);

  // The child node of that name (nullptr only when the owner is not a component).
  SNameTree* operator[](const std::string& name);

  ui::GObject* asObject() const { return owner(); }
  ui::GImage* asImage() const;
  ui::GComponent* asCom() const;
  ui::GButton* asButton() const;
  ui::GLabel* asLabel() const;
  ui::GProgressBar* asProgress() const;
  ui::GSlider* asSlider() const;
  ui::GComboBox* asComboBox() const;
  ui::GTextField* asTextField() const;
  ui::GRichTextField* asRichTextField() const;
  ui::GTextInput* asTextInput() const;
  ui::GLoader* asLoader() const;
  // There are no 3D loaders in this kit: the view answers loaders, like asLoader.
  ui::GLoader* asLoader3D() const { return asLoader(); }
  ui::GList* asList() const;
  ui::GGraph* asGraph() const;
  ui::GGroup* asGroup() const;
  ui::GMovieClip* asMovieClip() const;
  ui::GTree* asTree() const;
  // The tree node of a tree item: the owner itself here (items carry their depth).
  ui::GObject* treeNode() const { return owner(); }

  // Pass-throughs to the owner (defaults when there is none).
  std::string text() const;
  void SetText(const std::string& v);
  bool visible() const;
  void SetVisible(bool v);
  bool touchable() const;
  void SetTouchable(bool v);
  bool grayed() const;
  void SetGrayed(bool v);
  std::string icon() const;
  void SetIcon(const std::string& v);

  // The framework tweens on the owner: the tween layer installs these runners; with no
  // owner (or no runner) nothing happens.
  using TweenRunner = std::function<void(ui::GObject* owner, const std::any& action)>;
  static inline TweenRunner runTween;
  static inline TweenRunner runTweenX;
  static inline std::function<void(ui::GObject* owner)> stopAllTween;
  void RunTween(const std::any& action);
  void RunTweenX(const std::any& action);
  void StopAllTween();

 private:
  std::weak_ptr<ui::GObject> _owner;
  std::unique_ptr<std::map<std::string, std::unique_ptr<SNameTree>>> _children;
};

}  // namespace Master
