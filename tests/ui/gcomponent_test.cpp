/*
 * Checks component behaviour on a live UI tree, from child lookup, controllers and touches to
 * layout relations, disposal, marked-up text, popups and sliders. Tests mostly take the Kit
 * package's Panel or make objects by hand, add them to the fixture's root, act on them and read
 * the state back. Touches are given in root coordinates, so a point known inside an object goes
 * through LocalToRoot first. A click takes a TouchBegin and then a TouchEnd on the object.
 */
#include "ui/gcomponent.h"

#include <gtest/gtest.h>

#include "ui/controller.h"
#include "ui/gbutton.h"
#include "ui/ggraph.h"
#include "ui/gmisc.h"
#include "ui/gtext_field.h"
#include "ui_test_support.h"

namespace {

using uitest::KitTest;

class GComponentTest : public KitTest {
 protected:
  // The package must be loaded before anything is created from it. The caller gets a shared
  // pointer, so the panel can still be read after it leaves the tree.
  std::shared_ptr<ui::GComponent> Panel() {
    ui::UIPackage::AddPackage("Kit");
    auto p = std::dynamic_pointer_cast<ui::GComponent>(ui::UIPackage::CreateObject("Kit", "Panel"));
    root->AddChild(p);
    return p;
  }
};

// A dotted path goes down one component per step. A missing name, a step into a childless object
// and an empty path each give null.
TEST_F(GComponentTest, ChildrenByNameAndDottedPath) {
  auto p = Panel();
  EXPECT_EQ(p->GetChild("frame")->name, "frame");
  EXPECT_EQ(p->GetChildByPath("frame.closeButton")->name, "closeButton");
  EXPECT_EQ(p->GetChildByPath("frame.nothing"), nullptr);
  EXPECT_EQ(p->GetChildByPath("onlyA.deeper"), nullptr);  // a text is not a component
  EXPECT_EQ(p->GetChildByPath(""), nullptr);
}

TEST_F(GComponentTest, GearsFollowTheControllerPage) {
  auto p = Panel();
  ui::Controller* c = p->GetController("c1");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(p->GetChild("onlyA")->internalVisible());
  int changes = 0;
  // Counts real changes only: a to b adds one, while the repeated page, the unknown name and the
  // bad index add none.
  c->onChanged.Add([&] { ++changes; });
  c->SetSelectedPage("b");
  EXPECT_FALSE(p->GetChild("onlyA")->internalVisible());
  EXPECT_EQ(c->previousPage(), "a");
  c->SetSelectedPage("b");    // no change
  c->SetSelectedPage("zzz");  // unknown page ignored
  c->SetSelectedIndex(7);     // out of range ignored
  EXPECT_EQ(changes, 1);
  c->SetSelectedIndex(0);
  EXPECT_TRUE(p->GetChild("onlyA")->internalVisible());
}

TEST_F(GComponentTest, ButtonStatesFollowTheTouchAndClicksBubble) {
  auto p = Panel();
  auto* ok = dynamic_cast<ui::GButton*>(p->GetChild("ok"));
  ASSERT_NE(ok, nullptr);
  int clicks = 0, bubbled = 0;
  ok->onClick.Add([&] { ++clicks; });
  p->onClick.Add([&] { ++bubbled; });
  const engine::Vec2 at = ok->LocalToRoot({50, 20});
  ui::UIStage::TouchBegin(*root, at);
  EXPECT_EQ(ok->GetController("button")->selectedPage(), "down");
  EXPECT_TRUE(ok->GetChild("shade")->internalVisible());
  ui::UIStage::TouchEnd(*root, at);
  EXPECT_EQ(ok->GetController("button")->selectedPage(), "up");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(bubbled, 1);
  // Released elsewhere: no click.
  ui::UIStage::TouchBegin(*root, at);
  // The press began on the button but ends off it, so the count stays at 1.
  ui::UIStage::TouchEnd(*root, {5, 700});
  EXPECT_EQ(clicks, 1);
  // Grayed shows "disabled".
  ok->SetGrayed(true);
  EXPECT_EQ(ok->GetController("button")->selectedPage(), "disabled");
}

TEST_F(GComponentTest, HitTestingHonoursTouchableOpaqueAndOrder) {
  auto p = Panel();
  auto* frame = p->GetChild("frame");
  // Inside the non-opaque frame but off its children: the panel's own background takes it.
  EXPECT_EQ(root->HitTest(p->LocalToRoot({200, 200})), p->GetChild("back"));
  // From here whatever could take the point is removed in turn, first the background, then the
  // panel's own opaque area, until the hit is null.
  p->GetChild("back")->SetTouchable(false);
  EXPECT_EQ(root->HitTest(p->LocalToRoot({200, 200})), p.get());  // the panel is opaque
  p->opaque = false;
  EXPECT_EQ(root->HitTest(p->LocalToRoot({200, 200})), nullptr);
  // The hit is the innermost object, a part of the close button, so the name is read from its
  // parent.
  EXPECT_EQ(root->HitTest(frame->LocalToRoot({280, 20}))->parent()->name, "closeButton");
  frame->SetTouchable(false);
  EXPECT_EQ(root->HitTest(frame->LocalToRoot({280, 20})), nullptr);
  frame->SetTouchable(true);
  root->SetTouchable(false);  // the whole UI ignores touches
  EXPECT_EQ(root->HitTest(frame->LocalToRoot({280, 20})), nullptr);
}

TEST_F(GComponentTest, PivotScaleAndRotationMapPoints) {
  auto g = ui::Make<ui::GGraph>();
  g->DrawRect(100, 50, 0, {}, {1, 1, 1, 1});
  root->AddChild(g);
  g->SetXY(200, 100);
  g->SetPivot(0.5f, 0.5f, true);  // keeps its place on screen: x, y now name the centre
  EXPECT_FLOAT_EQ(g->x(), 250);
  g->SetXY(200, 100);  // the centre goes to (200, 100)
  EXPECT_NEAR(g->LocalToRoot({50, 25}).x, 200, 1e-3);
  EXPECT_NEAR(g->LocalToRoot({0, 0}).x, 150, 1e-3);
  g->SetScale(2, 2);
  // Scaling works from the pivot: the corner is 50 by 25 from the centre, doubled to 100 by 50, so
  // it lands on (200 - 100, 100 - 50).
  EXPECT_NEAR(g->LocalToRoot({0, 0}).x, 100, 1e-3);
  EXPECT_NEAR(g->LocalToRoot({0, 0}).y, 50, 1e-3);
  g->SetScale(1, 1);
  g->SetRotation(90);  // clockwise on screen: the top-left corner goes to the top-right
  // The corner's offset from the centre turns from (-50, -25) to (25, -50), giving (225, 50). The
  // scale went back to 1 first so that only the rotation counts.
  const engine::Vec2 tl = g->LocalToRoot({0, 0});
  EXPECT_NEAR(tl.x, 225, 1e-3);
  EXPECT_NEAR(tl.y, 50, 1e-3);
  EXPECT_NEAR(g->RootToLocal(tl).x, 0, 1e-3);
}

TEST_F(GComponentTest, SizeRelationsFollowTheTarget) {
  auto p = ui::Make<ui::GComponent>();
  p->SetSize(100, 100);
  auto c = ui::Make<ui::GGraph>();
  c->SetSize(80, 60);
  p->AddChild(c);
  c->AddRelation(p.get(), ui::RelationType::Size);
  auto r = ui::Make<ui::GGraph>();
  r->SetSize(10, 10);
  r->SetXY(90, 90);
  p->AddChild(r);
  r->AddRelation(p.get(), ui::RelationType::Right_Right);
  r->AddRelation(p.get(), ui::RelationType::Bottom_Bottom);
  // The parent grows by 50 and 20. Size adds that to the child, 80 + 50 = 130 and 60 + 20 = 80;
  // the edge relations move the other one instead, to 90 + 50 = 140 and 90 + 20 = 110.
  p->SetSize(150, 120);
  EXPECT_FLOAT_EQ(c->width(), 130);
  EXPECT_FLOAT_EQ(c->height(), 80);
  EXPECT_FLOAT_EQ(r->x(), 140);
  EXPECT_FLOAT_EQ(r->y(), 110);
}

TEST_F(GComponentTest, DisposeNotifiesOnceRemovesAndDisposesChildren) {
  auto p = Panel();
  // Shares ownership of the frame so that it can still be read after its parent is disposed.
  auto frame = p->SharedChild(p->GetChild("frame"));
  int disposed = 0, removed = 0;
  p->onDisposed.Add([&] { ++disposed; });
  frame->onRemovedFromStage.Add([&] { ++removed; });
  p->Dispose();
  p->Dispose();
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(frame->isDisposed());
  EXPECT_EQ(p->parent(), nullptr);
  EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(GComponentTest, RichTextPiecesAndLinks) {
  ui::GRichTextField t;
  // Each change of style starts a new piece. The [br] makes none of its own but marks the piece
  // after it, hence five and not six.
  t.SetText("a[b]b[/b][color=#ff0000]c[/color][url=l1]d[/url][br]e[oops]");
  const auto pieces = t.Parse();
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0].text, "a");
  EXPECT_TRUE(pieces[1].bold);
  EXPECT_FLOAT_EQ(pieces[2].color.r, 1);
  EXPECT_EQ(pieces[3].link, "l1");
  EXPECT_TRUE(pieces[4].lineBreak);
  EXPECT_EQ(pieces[4].text, "e[oops]");  // unknown tags stay text
  EXPECT_EQ(t.plainText(), "abcd\ne[oops]");
}

TEST_F(GComponentTest, TemplateVariablesFillTheirPlaces) {
  ui::GTextField t;
  // {name=the game} carries a default, {who} has none. The second flush below shows that the
  // template and the value already set for who are both kept.
  t.SetText("Play {name=the game} now, {who}!");
  t.SetVar("who", "friend")->FlushVars();
  EXPECT_EQ(t.text(), "Play the game now, friend!");
  t.SetVar("name", "Bramblewatch")->FlushVars();
  EXPECT_EQ(t.text(), "Play Bramblewatch now, friend!");
}

}  // namespace

namespace {

TEST_F(GComponentTest, PopupsCloseOnATouchOutsideAndComboBoxesPickFromThem) {
  auto combo = ui::Make<ui::GComboBox>();
  combo->SetSize(200, 40);
  combo->SetXY(100, 100);
  combo->items = {"EN", "VI"};
  combo->values = {"en", "vi"};
  combo->ConstructDone();
  root->AddChild(combo);
  EXPECT_EQ(combo->value(), "en");
  int changes = 0;
  combo->onChanged.Add([&] { ++changes; });
  // The box covers x 100 to 300 and y 100 to 140, so this click opens it.
  ui::UIStage::TouchBegin(*root, {150, 120});
  ui::UIStage::TouchEnd(*root, {150, 120});
  ASSERT_TRUE(root->hasAnyPopup());
  ui::GObject* dropdown = root->GetChild("dropdown");
  ASSERT_NE(dropdown, nullptr);
  EXPECT_FLOAT_EQ(dropdown->y(), 140);  // just under the box
  const engine::Vec2 second = dropdown->LocalToRoot({100, 60});
  ui::UIStage::TouchBegin(*root, second);
  ui::UIStage::TouchEnd(*root, second);
  EXPECT_EQ(combo->value(), "vi");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(root->hasAnyPopup());
  // A touch elsewhere closes an open popup without choosing.
  ui::UIStage::TouchBegin(*root, {150, 120});
  ui::UIStage::TouchEnd(*root, {150, 120});
  ASSERT_TRUE(root->hasAnyPopup());
  // The press alone closes the popup, with no TouchEnd needed.
  ui::UIStage::TouchBegin(*root, {900, 600});
  EXPECT_FALSE(root->hasAnyPopup());
  EXPECT_EQ(changes, 1);
}

TEST_F(GComponentTest, SlidersFollowTheirGripAndProgressBarsTheirValue) {
  auto slider = ui::Make<ui::GSlider>();
  slider->SetSize(200, 40);
  auto bar = ui::Make<ui::GGraph>();
  bar->name = "bar";
  bar->DrawRect(200, 20, 0, {}, {0, 1, 0, 1});
  bar->SetInitSize({200, 20});
  slider->AddChild(bar);
  auto grip = ui::Make<ui::GGraph>();
  grip->name = "grip";
  grip->DrawRect(20, 40, 0, {}, {1, 1, 1, 1});
  slider->AddChild(grip);
  slider->ConstructDone();
  root->AddChild(slider);
  slider->SetValue(50);
  // Half of the bar's full width of 200 is 100, and the grip, 20 wide, is centred on that end: 100
  // - 10 = 90.
  EXPECT_FLOAT_EQ(bar->width(), 100);
  EXPECT_FLOAT_EQ(grip->x(), 90);
  int changes = 0;
  slider->onChanged.Add([&] { ++changes; });
  ui::UIStage::TouchBegin(*root, {100, 20});
  // Moving 50 along a slider 200 wide is a quarter of the range: 50 + 25 = 75.
  ui::UIStage::TouchMove(*root, {150, 20});
  ui::UIStage::TouchEnd(*root, {150, 20});
  EXPECT_DOUBLE_EQ(slider->value(), 75);
  EXPECT_EQ(changes, 1);
  slider->TweenValue(25, 1);
  Run(1.1f);
  EXPECT_DOUBLE_EQ(slider->value(), 25);
}

}  // namespace
