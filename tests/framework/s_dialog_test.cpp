/*
 * Drives dialogs through the UI root, the tweens and the dialog manager with a clock moved by
 * hand. Opening registers a dialog by its short class name and starts a show animation, and the
 * first one open stops the player. Closing takes it out of the manager at once, while a hide
 * animation disposes it some frames later. The root, manager, tweens and player are shared by the
 * whole process, so the fixture resets them around each test.
 */
#include "framework/s_dialog.h"

#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_name_tree.h"
#include "framework/s_player.h"
#include "ui/gbutton.h"
#include "ui/glist.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"
#include "ui/gtween.h"
#include "ui/ui_automation.h"
#include "ui/ui_package.h"
#include "ui/ui_stage.h"

namespace {

// A dialog that counts its hooks.
template <int N>
class Counted : public Master::SDialogX<Counted<N>> {
 public:
  void InitData(std::span<const std::any> args) override {
    ++initData;
    argCount = static_cast<int>(args.size());
  }
  void OnInit() override {
    ++inits;
    // this-> is needed because the base class depends on N, so its members are not found by plain
    // name lookup.
    this->SetContentWith("Dlg", "Box", Master::SDialog::FixMode::Center);
  }
  void OnEnter() override { ++enters; }
  void OnExit() override { ++exits; }
  void InitTouchListener() override { ++touches; }
  void OnClose() override { ++closes; }
  int initData = 0, argCount = 0, inits = 0, enters = 0, exits = 0, touches = 0, closes = 0;
};
using DialogA = Counted<1>;
using DialogB = Counted<2>;
using DialogC = Counted<3>;

class SDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Content::SetRoot(BW_TEST_FIXTURES);
    ui::GTween::Clear();
    ui::UIPackage::RemoveAllPackages();
    ui::GRoot::DestroyInstance();
    Master::SDialogManager::ResetInstance();
    Master::SPlayer::ResetForTests();
    Master::SPlayer::listener().OnRunningChange(this, [this] { ++runningChanges; });
  }
  void TearDown() override {
    Master::SDialogManager::ResetInstance();
    Master::SPlayer::ResetForTests();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::SDialogManager::ResetInstance();
  }
  Master::SDialogManager& M() { return Master::SDialogManager::instance(); }
  // Frames of the kit clock and of the manager's wait list, unscaled.
  void Run(float seconds, float dt = 0.1f) {
    // The small tolerance keeps rounding in the sum of dt from adding a frame: Run(1.0f) with 0.1
    // s steps is ten frames.
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
      engine::Time::BeginFrame(dt);
      ui::GRoot::inst()->Update(dt);
      M().Update(dt);
    }
  }
  // An empty text from ClickAsPlayer means the click arrived, any other text that it was refused.
  // The ASSERT leaves only this helper, so a null object fails the test but does not stop it.
  void Click(ui::GObject* o) {
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(ui::ClickAsPlayer(*ui::GRoot::inst(), *o), "");
  }
  int runningChanges = 0;
};

TEST_F(SDialogTest, ShortTypeNamesDropNamespacesAndTemplateArguments) {
  EXPECT_EQ(Master::ShortTypeName(typeid(Master::SDialogManager)), "SDialogManager");
  EXPECT_EQ(Master::ShortTypeName(typeid(DialogA)), "Counted");
}

TEST_F(SDialogTest, OneDialogPerClassAndTheHooksRunInOrderOnce) {
  DialogA* a = DialogA::OpenDialog();
  ASSERT_NE(a, nullptr);
  // Opening a class that is already open returns its instance and runs no hook again, hence the
  // counts of one below.
  EXPECT_EQ(DialogA::OpenDialog(), a);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->enters, 1);
  EXPECT_EQ(a->touches, 1);
  EXPECT_EQ(a->initData, 0);  // no arguments: no InitData
  EXPECT_TRUE(DialogA::isShowing());
  EXPECT_EQ(a->name, "Counted");
  EXPECT_EQ(a->contentPane()->name, "Counted");
  EXPECT_EQ(a->parent(), ui::GRoot::inst());
  // The dimming layer lies just under the dialog.
  const int32_t at = ui::GRoot::inst()->GetChildIndex(a);
  EXPECT_EQ(ui::GRoot::inst()->GetChildAt(at - 1)->name, "DialogModalLayer");
  EXPECT_FALSE(a->touchable());  // until the show animation ends
  Run(0.5f);
  EXPECT_TRUE(a->touchable());
  EXPECT_FLOAT_EQ(a->alpha(), 1);
  EXPECT_FLOAT_EQ(a->scaleX(), 1);
  EXPECT_NEAR(ui::GRoot::inst()->GetChildAt(at - 1)->alpha(), 0.7f, 1e-4);
}

TEST_F(SDialogTest, ArgumentsReachInitData) {
  DialogB* b = M().OpenDialog<DialogB>({std::any(1), std::any(std::string("x"))});
  EXPECT_EQ(b->initData, 1);
  EXPECT_EQ(b->argCount, 2);
  EXPECT_EQ(Master::SDialog::TryGetArgs<int>(std::vector<std::any>{std::any(7)}, 0, 0), 7);
}

// DialogA and DialogB both shorten to Counted, which is the manager's key. The second open finds
// the slot taken by an object that is not a DialogB and returns null; the count stays at one and
// the player stops once.
TEST_F(SDialogTest, ClassesOfTheSameShortNameShareOneSlot) {
  std::vector<std::string> events;
  int owner = 0;
  Master::SDialogManager::listener().OnDialogOpen(
      &owner, [&](const std::string& t) { events.push_back("open " + t); });
  Master::SDialogManager::listener().OnDialogClose(
      &owner, [&](const std::string& t) { events.push_back("close " + t); });
  DialogA* a = DialogA::OpenDialog();
  DialogB* b = DialogB::OpenDialog();
  EXPECT_FALSE(Master::SPlayer::isRunning());
  EXPECT_EQ(runningChanges, 1);
  EXPECT_EQ(M().dialogCount(), 1);  // both are "Counted": the registered one is not a B
  EXPECT_EQ(b, nullptr);
  a->Close();
  EXPECT_TRUE(Master::SPlayer::isRunning());
  EXPECT_EQ(runningChanges, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"open Counted", "close Counted"}));
  // The listener outlives this test and its callbacks capture local variables, so they are removed
  // before those go.
  Master::SDialogManager::listener().Remove(&owner);
}

// Two dialog classes with names of their own.
class First : public Master::SDialogX<First> {
 public:
  void OnInit() override { SetContentWith("Dlg", "Box", FixMode::Center); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};
class Second : public Master::SDialogX<Second> {
 public:
  void OnInit() override { SetContentWith("Dlg", "Box", FixMode::Full); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};

TEST_F(SDialogTest, OpeningAThenBStopsOnceClosingBothStartsOnce) {
  First* a = First::OpenDialog();
  Second* b = Second::OpenDialog();
  EXPECT_EQ(M().dialogCount(), 2);
  EXPECT_EQ(runningChanges, 1);
  a->Close();
  EXPECT_FALSE(Master::SPlayer::isRunning());
  EXPECT_FALSE(M().HasDialog<First>());
  b->Close();
  EXPECT_TRUE(Master::SPlayer::isRunning());
  EXPECT_EQ(runningChanges, 2);
  // Full: the root's size, following it.
  EXPECT_FLOAT_EQ(b->width(), ui::GRoot::inst()->width());
}

TEST_F(SDialogTest, TheWaitListRunsASecondAfterTheScreenIsFree) {
  First* a = First::OpenDialog();
  std::vector<std::string> ran;
  // This action opens a dialog, which holds the next action back until that dialog closes and
  // another second passes.
  M().AddDialogToWaitList([&] {
    ran.push_back("one");
    Second::OpenDialog();
  });
  M().AddDialogToWaitList([&] { ran.push_back("two"); });
  Run(3);
  EXPECT_TRUE(ran.empty());
  a->Close();
  // 0.9 s and then 0.2 s put the checks at 0.9 s and 1.1 s after the close, on both sides of the
  // one-second wait.
  Run(0.9f);
  EXPECT_TRUE(ran.empty());
  Run(0.2f);
  ASSERT_EQ(ran.size(), 1u);
  Run(3);
  EXPECT_EQ(ran.size(), 1u);  // the first one's dialog is open
  M().GetDialog<Second>()->Close();
  Run(0.9f);
  EXPECT_EQ(ran.size(), 1u);
  Run(0.2f);
  EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
}

TEST_F(SDialogTest, AWaitingActionThatOpensNothingLetsTheNextRunNextFrame) {
  std::vector<int> ran;
  M().AddDialogToWaitList([&] { ran.push_back(1); });
  M().AddDialogToWaitList([&] { ran.push_back(2); });
  // Position 0 puts this ahead of the two already waiting. It runs at the end of the first second;
  // as it opens no dialog, the second is not waited again and each further frame of 0.1 s runs one
  // action.
  M().InsertDialogToWaitList([&] { ran.push_back(0); }, 0);
  Run(1.0f);
  EXPECT_EQ(ran, (std::vector<int>{0}));
  Run(0.1f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  Run(0.1f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(SDialogTest, BothCloseButtonsCloseOnceAndTheHideAnimationDisposes) {
  First* a = First::OpenDialog();
  Run(0.5f);
  int ticks = 0;
  Master::SPlayer::listener().OnSecondTick(a, [&ticks] { ++ticks; });
  int closed = 0;
  a->onClose().Add([&] { ++closed; });
  // Holds the object past its disposal, so that isDisposed can be read. It also keeps the address
  // in use, so the later instance cannot happen to get the same one as a.
  auto keep = a->shared_from_this();
  Click(a->contentPane()->GetChildByPath("frame.closeButton"));
  EXPECT_FALSE(a->isOpen);
  EXPECT_EQ(closed, 1);
  EXPECT_NE(ui::ClickAsPlayer(*ui::GRoot::inst(), *a->contentPane()->GetChild("closeButton")),
            "");  // touches off
  EXPECT_EQ(closed, 1);
  Run(0.3f);
  EXPECT_TRUE(keep->isDisposed());
  // Sent by hand: had the close left the registration, ticks would rise to 1.
  Master::SPlayer::listener().EmitEvent(Master::SPlayer::EventType::OnSecondTick);
  EXPECT_EQ(ticks, 0);  // its player-event registration went with the close
  EXPECT_EQ(ui::GRoot::inst()->GetChild("DialogModalLayer"), nullptr);
  // A new instance after the close; its top-level close button works as well.
  First* again = First::OpenDialog();
  EXPECT_NE(again, a);
  Run(0.5f);
  Click(again->contentPane()->GetChild("closeButton"));
  EXPECT_FALSE(again->isOpen);
  again->Close();  // closing a closed dialog does nothing
  EXPECT_TRUE(Master::SPlayer::isRunning());
}

TEST_F(SDialogTest, ADialogDisposedMidAnimationLeavesNothingBehind) {
  First* a = First::OpenDialog();
  int ticks = 0;
  Master::SPlayer::listener().OnSecondTick(a, [&ticks] { ++ticks; });
  // One frame is too short for the show animation, so the dialog is disposed while its tween runs.
  Run(0.1f);
  EXPECT_TRUE(ui::GTween::IsTweening(a));
  auto keep = a->shared_from_this();
  // Disposing without Close must undo the same things: the tween, the manager entry, the
  // player-event registration and the stopped player.
  a->Dispose();
  EXPECT_FALSE(ui::GTween::IsTweening(keep.get()));
  EXPECT_FALSE(M().HasDialog<First>());
  EXPECT_TRUE(Master::SPlayer::isRunning());
  Master::SPlayer::listener().EmitEvent(Master::SPlayer::EventType::OnSecondTick);
  EXPECT_EQ(ticks, 0);
  Run(1);
  EXPECT_EQ(ui::GTween::runningCount(), 0);
  EXPECT_EQ(ui::GRoot::inst()->numChildren(), 0);  // the dimming layer faded and went
  EXPECT_FALSE(keep->touchable());                 // the show animation never finished
  EXPECT_NE(First::OpenDialog(), nullptr);         // the class opens again
}

TEST_F(SDialogTest, ThrottledButtonsUseScaledGameTime) {
  First* a = First::OpenDialog();
  Run(0.5f);
  int clicks = 0;
  ui::GObject* go = a->AddButtonClick(
      "go", [&] { ++clicks; }, 0.5f);
  ASSERT_NE(go, nullptr);
  engine::Time::BeginFrame(10);  // game time 10.6 s
  Click(go);
  EXPECT_EQ(clicks, 1);
  // 0.3 s after the accepted click is below the 0.5 s limit. The refused click does not restart
  // the interval: the next one, at 0.6 s, counts though it comes 0.3 s after this one.
  engine::Time::BeginFrame(0.3f);
  Click(go);
  EXPECT_EQ(clicks, 1);
  engine::Time::BeginFrame(0.3f);  // 0.6 s after the first
  Click(go);
  EXPECT_EQ(clicks, 2);
  // Time scale 0 freezes the throttle's clock.
  engine::Time::SetTimeScale(0);
  // Five seconds times scale 0 add nothing, so the interval since the last accepted click is still
  // 0.
  engine::Time::BeginFrame(5);
  Click(go);
  EXPECT_EQ(clicks, 2);
  engine::Time::SetTimeScale(1);
}

TEST_F(SDialogTest, AMissingButtonIsLoggedAndWiresNothing) {
  First* a = First::OpenDialog();
  engine::LogCapture log;
  EXPECT_EQ(a->AddButtonClick("nope.none", [] {}), nullptr);
  EXPECT_TRUE(log.Contains("Dialog:AddButtonClick could not found button:First, in:ui://Dlg/Box"));
  EXPECT_NE(a->AddButtonClick("inner.deep", [] {}), nullptr);
}

TEST_F(SDialogTest, CloseAllClosesEveryDialogAndClearForgetsWithoutClosing) {
  First* a = First::OpenDialog();
  Second* b = Second::OpenDialog();
  M().CloseAllDialog();
  EXPECT_FALSE(a->isOpen);
  EXPECT_FALSE(b->isOpen);
  EXPECT_FALSE(M().hasAnyDialog());
  First* c = First::OpenDialog();
  M().AddDialogToWaitList([] {});
  // Empties the manager's record and the wait list but does not close c, whose isOpen stays true.
  M().Clear();
  EXPECT_TRUE(c->isOpen);
  EXPECT_EQ(M().dialogCount(), 0);
  EXPECT_EQ(M().waitCount(), 0);
}

TEST_F(SDialogTest, NamesFindChildrenAndListItemsByIndex) {
  First* a = First::OpenDialog();
  Master::SNameTree& n = a->names();
  EXPECT_EQ(n.owner(), a->contentPane());
  EXPECT_EQ(n["inner"]->operator[]("deep")->asButton(),
            a->contentPane()->GetChildByPath("inner.deep"));
  EXPECT_EQ(n["inner"], n["inner"]);  // cached
  auto* list = n["items"]->asList();
  ASSERT_NE(list, nullptr);
  // In a list the name is read as an index, so 3 is the fourth item, with text d.
  EXPECT_EQ(n["items"]->operator[]("3")->asObject(), list->GetChildAt(3));
  EXPECT_EQ((*n["items"])["3"]->text(), "d");
  // A missing child still gives a node, with a null object and empty text, so calls can be
  // chained. Indexing below something that is not a component gives a null node instead, as the
  // back case shows.
  EXPECT_EQ(n["missing"]->asObject(), nullptr);
  EXPECT_EQ(n["missing"]->text(), "");
  engine::LogCapture log;
  EXPECT_EQ(static_cast<ui::GObject*>((*n["go"])["title"]->asTextField()),
            a->contentPane()->GetChildByPath("go.title"));
  EXPECT_EQ((*n["back"])["x"], nullptr);  // a graph is not a component
  EXPECT_TRUE(log.Contains("GTreeNode: not a component:back"));
  n.SetOwner(nullptr);
  EXPECT_EQ(n["inner"], nullptr);  // the cache went with the owner; no owner, no lookup
}

}  // namespace
