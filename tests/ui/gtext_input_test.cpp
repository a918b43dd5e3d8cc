/*
 * Checks text inputs through the path real typing takes: a touch or RequestFocus gives one input
 * the focus, and Keyboard then sends text, keys and compositions to it. The three inputs of the
 * Kit panel differ on purpose: the first has a length limit and a prompt, the second is a password
 * field, and the third is a plain one outside the Tab order. A test must focus an input before
 * typing, or the text is lost.
 */
#include "ui/gtext_input.h"

#include <gtest/gtest.h>

#include "engine/text_metrics.h"
#include "ui/gcomponent.h"
#include "ui_test_support.h"

namespace {

using uitest::KitTest;

class GTextInputTest : public KitTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because the fixture's root is used below.
    KitTest::SetUp();
    ui::UIPackage::AddPackage("Kit");
    panel = std::dynamic_pointer_cast<ui::GComponent>(ui::UIPackage::CreateObject("Kit", "Panel"));
    root->AddChild(panel);
    first = dynamic_cast<ui::GTextInput*>(panel->GetChild("first"));
    second = dynamic_cast<ui::GTextInput*>(panel->GetChild("second"));
    third = dynamic_cast<ui::GTextInput*>(panel->GetChild("third"));
  }
  std::shared_ptr<ui::GComponent> panel;
  // These point into the panel without owning anything, so they are good only while the panel
  // lives.
  ui::GTextInput* first = nullptr;
  ui::GTextInput* second = nullptr;
  ui::GTextInput* third = nullptr;
};

TEST_F(GTextInputTest, ClickFocusesAndTypedTextGoesToTheFocusedInput) {
  EXPECT_FALSE(engine::Keyboard::textInputActive());
  const engine::Vec2 at = second->LocalToRoot({10, 10});
  ui::UIStage::TouchBegin(*root, at);
  ui::UIStage::TouchEnd(*root, at);
  EXPECT_EQ(root->focus(), second);
  EXPECT_TRUE(engine::Keyboard::textInputActive());
  int changes = 0;
  second->onChanged.Add([&] { ++changes; });
  engine::Keyboard::TextInput("héllo 世界");
  EXPECT_EQ(second->text(), "héllo 世界");
  // The caret counts characters, not bytes: five letters, a space and two ideographs make 8,
  // though they take 13 bytes in UTF-8.
  EXPECT_EQ(second->caretPosition(), 8);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(first->text(), "");
  // Touching nothing drops the focus and the input method.
  ui::UIStage::TouchBegin(*root, {1200, 700});
  EXPECT_EQ(root->focus(), nullptr);
  EXPECT_FALSE(engine::Keyboard::textInputActive());
  engine::Keyboard::TextInput("lost");
  EXPECT_EQ(second->text(), "héllo 世界");
}

TEST_F(GTextInputTest, AClickPutsTheCaretNearestTheClickedPoint) {
  third->RequestFocus();
  engine::Keyboard::TextInput("abcdef");
  // The text starts 2 units into the box.
  const float x = 2 + engine::TextMetrics::LineWidth("abc", {third->textFormat().size, false, ""});
  // x is the edge between c and d. One unit to its right is still nearer to that edge than to the
  // next one, so the caret goes to 3.
  const engine::Vec2 at = third->LocalToRoot({x + 1, 20});
  ui::UIStage::TouchBegin(*root, at);
  ui::UIStage::TouchEnd(*root, at);
  EXPECT_EQ(third->caretPosition(), 3);
  engine::Keyboard::TextInput("-");
  EXPECT_EQ(third->text(), "abc-def");
  // Points beyond either end give the nearest end: 0, or 7 for the seven characters of abc-def.
  EXPECT_EQ(third->PositionAt(-50), 0);
  EXPECT_EQ(third->PositionAt(5000), 7);
}

TEST_F(GTextInputTest, EditingKeysCaretAndSelection) {
  third->RequestFocus();
  engine::Keyboard::TextInput("abcdef");
  // The caret goes from 6 to 4, so Backspace takes the d before it and leaves it at 3, where
  // Delete takes the e after it.
  engine::Keyboard::KeyDown("Left");
  engine::Keyboard::KeyDown("Left");
  engine::Keyboard::KeyDown("Backspace");
  EXPECT_EQ(third->text(), "abcef");
  engine::Keyboard::KeyDown("Delete");
  EXPECT_EQ(third->text(), "abcf");
  engine::Keyboard::KeyDown("Home");
  engine::Keyboard::KeyDown("Right", engine::KeyModShift);
  engine::Keyboard::KeyDown("Right", engine::KeyModShift);
  EXPECT_EQ(third->selectedText(), "ab");
  // Typing replaces the selection, so ab becomes Z.
  engine::Keyboard::TextInput("Z");
  EXPECT_EQ(third->text(), "Zcf");
  engine::Keyboard::KeyDown("End");
  engine::Keyboard::KeyDown("Backspace");
  engine::Keyboard::KeyDown("Backspace");
  engine::Keyboard::KeyDown("Backspace");
  engine::Keyboard::KeyDown("Backspace");  // nothing left to delete
  EXPECT_EQ(third->text(), "");
  EXPECT_EQ(third->caretPosition(), 0);
}

TEST_F(GTextInputTest, CompositionShowsAtTheCaretUntilCommitted) {
  third->RequestFocus();
  engine::Keyboard::TextInput("ni");
  // A composition is held apart from the text, so text() stays as it was until the input method
  // commits.
  engine::Keyboard::Composition("hao", 3);
  EXPECT_EQ(third->text(), "ni");
  EXPECT_EQ(third->compositionText(), "hao");
  engine::Keyboard::KeyDown("Backspace");  // the input method's key while composing
  EXPECT_EQ(third->text(), "ni");
  // The composition is ended first, then the chosen character arrives as ordinary typed text.
  engine::Keyboard::Composition("", 0);
  engine::Keyboard::TextInput("好");
  EXPECT_EQ(third->text(), "ni好");
  EXPECT_EQ(third->compositionText(), "");
}

TEST_F(GTextInputTest, MaxLengthCutsTypedAndPastedText) {
  first->RequestFocus();
  engine::Keyboard::TextInput("1234");
  // Five characters fit. With four in place only the 5 gets in, and the paste into the full field
  // adds nothing. Selecting everything first makes room, so the same paste then works.
  engine::Keyboard::TextInput("567");
  EXPECT_EQ(first->text(), "12345");
  engine::Keyboard::SetClipboardText("zz");
  engine::Keyboard::KeyDown("V", engine::KeyModCtrl);
  EXPECT_EQ(first->text(), "12345");
  engine::Keyboard::KeyDown("A", engine::KeyModCtrl);
  engine::Keyboard::KeyDown("V", engine::KeyModCtrl);  // replaces the selection
  EXPECT_EQ(first->text(), "zz");
  first->SetText("abcdefgh");
  EXPECT_EQ(first->text(), "abcde");
}

TEST_F(GTextInputTest, PasswordsShowMasksAndAreNeverCopied) {
  second->RequestFocus();
  engine::Keyboard::TextInput("secret");
  EXPECT_TRUE(second->displayAsPassword);
  // A known clipboard value shows that neither copy nor cut wrote to it. The cut must not remove
  // the text either, or it would be lost.
  engine::Keyboard::SetClipboardText("before");
  engine::Keyboard::KeyDown("A", engine::KeyModCtrl);
  engine::Keyboard::KeyDown("C", engine::KeyModCtrl);
  engine::Keyboard::KeyDown("X", engine::KeyModCtrl);
  EXPECT_EQ(engine::Keyboard::GetClipboardText(), "before");
  EXPECT_EQ(second->text(), "secret");
  // Copying from a plain input works.
  third->RequestFocus();
  engine::Keyboard::TextInput("open");
  engine::Keyboard::KeyDown("A", engine::KeyModCtrl);
  engine::Keyboard::KeyDown("C", engine::KeyModCtrl);
  EXPECT_EQ(engine::Keyboard::GetClipboardText(), "open");
}

TEST_F(GTextInputTest, PromptShowsWhileEmpty) {
  EXPECT_EQ(first->promptText, "First");
  EXPECT_EQ(first->designPromptText, "First");
  first->RequestFocus();
  engine::Keyboard::TextInput("x");
  engine::Keyboard::KeyDown("Backspace");
  // The prompt is kept in fields of its own, so an emptied input reads as empty and not as its
  // prompt.
  EXPECT_EQ(first->text(), "");
}

TEST_F(GTextInputTest, TabWalksTheTabStopsInTreeOrderAndWraps) {
  first->RequestFocus();
  engine::Keyboard::KeyDown("Tab");
  EXPECT_EQ(root->focus(), second);
  engine::Keyboard::KeyDown("Tab");  // "third" is not a tab stop
  EXPECT_EQ(root->focus(), first);
  engine::Keyboard::KeyDown("Tab", engine::KeyModShift);
  EXPECT_EQ(root->focus(), second);
  // Hides the input that has the focus. Tab must still find its way to the first one.
  second->SetVisible(false);
  engine::Keyboard::KeyDown("Tab");
  EXPECT_EQ(root->focus(), first);
}

TEST_F(GTextInputTest, ReturnSubmitsASingleLineInput) {
  third->RequestFocus();
  int submits = 0;
  third->onSubmit.Add([&] { ++submits; });
  engine::Keyboard::TextInput("go");
  // Return fires onSubmit and adds no line break to the text.
  engine::Keyboard::KeyDown("Return");
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(third->text(), "go");
}

}  // namespace
