// The input rules of the account forms, as tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/dialogs/login_ui_manager.h"

namespace {

using UserLogin::LoginUIManager;

// Holds the static input rules of LoginUIManager against tables of texts and expected verdicts.
// Each test walks its own table and compares one rule's result with the row, so rows do not depend
// on each other and a new edge case is one more row. The e-mail rule also hands back a message
// through a reference, so its rows carry more than the plain yes-or-no rows that several other
// rules share. No dialog or game state is set up, since the rules are called directly with their
// arguments.
struct MailCase {
  const char* text;
  bool isRegister;
  bool accepted;
  // Filled in for accepted rows too, because VerifyEmail sets its message whatever the verdict.
  const char* message;
};

TEST(LoginUIManager, VerifyEmailFollowsTheMailPatternAndTheSpaceRule) {
  const char* bad = LoginUIManager::kMailMessage;
  const char* spaced = LoginUIManager::kMailSpaceMessage;
  // An accepted address starts with a word character and has an "@" with a dot somewhere after it.
  // "a@." passes because nothing is needed between the two or behind the dot, while "a.b@c" fails
  // because its only dot comes too early.
  const std::vector<MailCase> cases = {
      {"a@b.c", false, true, bad},
      {"a@b.c", true, true, bad},
      {"a@b", false, false, bad},
      {"a@b", true, false, bad},
      {"", false, false, bad},
      {"", true, false, bad},
      {" a@b.c", true, false, spaced},  // registration refuses spaces first
      {" a@b.c", false, false, bad},    // elsewhere: no word character at the start
      {"a @b.c", false, true, bad},     // ".*" takes the space outside registration
      {"a @b.c", true, false, spaced},
      {"@b.c", false, false, bad},   // nothing before the "@"
      {"a.b@c", false, false, bad},  // the dot must follow the "@"
      {"a@.", false, true, bad},
      {"_x@y.z", false, true, bad},  // "_" is a word character
      {"-x@y.z", false, false, bad},
      {"ñandú@correo.es", false, true, bad},  // word characters of any script
      {"名前@例え.jp", true, true, bad},
      {"a@b.c\n", false, true, bad},   // "$" matches before a final line feed
      {"a@b\n.c", false, false, bad},  // but "." does not cross a line
      {"ana.silva+tag@mail.example.org", true, true, bad},
  };
  for (const MailCase& c : cases) {
    // A start value that no row expects, so a call that leaves the message untouched fails the
    // comparison below.
    std::string message = "unchanged";
    EXPECT_EQ(LoginUIManager::VerifyEmail(c.text, c.isRegister, message), c.accepted)
        << "'" << c.text << "' register=" << c.isRegister;
    EXPECT_EQ(message, c.message) << "'" << c.text << "'";
  }
}

struct TextCase {
  const char* text;
  bool accepted;
};

TEST(LoginUIManager, VerifyPasswordWantsSixCharacters) {
  // "密码密码密" is the telling row: five characters but 15 bytes in UTF-8, so a rule counting bytes
  // would accept it. Six spaces pass, so only the length counts.
  for (const TextCase& c : std::vector<TextCase>{{"", false},
                                                 {"12345", false},
                                                 {"123456", true},
                                                 {"      ", true},
                                                 {"pässwö", true},  // characters, not bytes
                                                 {"密码密码密", false},
                                                 {"a much longer passphrase", true}})
    EXPECT_EQ(LoginUIManager::VerifyPassword(c.text), c.accepted) << "'" << c.text << "'";
}

TEST(LoginUIManager, VerifySecureCodeWantsFourCharacters) {
  // Four is a minimum, not an exact length, as the eight-character row shows, and letters are as
  // good as digits.
  for (const TextCase& c : std::vector<TextCase>{
           {"", false}, {"123", false}, {"1234", true}, {"abcd", true}, {"12345678", true}})
    EXPECT_EQ(LoginUIManager::VerifySecureCode(c.text), c.accepted) << "'" << c.text << "'";
}

TEST(LoginUIManager, VerifyZipCodeWantsExactlyFiveDigits) {
  // The whole text must match: "123456" contains five digits in a row and is still refused.
  // Full-width digits are digits in Unicode, so the rule must accept ASCII ones only.
  for (const TextCase& c : std::vector<TextCase>{{"", false},
                                                 {"1234", false},
                                                 {"1234a", false},
                                                 {"12345", true},
                                                 {"00000", true},
                                                 {"123456", false},
                                                 {" 1234", false},
                                                 {"１２３４５", false}})  // full-width digits
    EXPECT_EQ(LoginUIManager::VerifyZipCode(c.text), c.accepted) << "'" << c.text << "'";
}

TEST(LoginUIManager, VerifyNameTakesLettersOfAnyScriptSpacesApostrophesAndHyphens) {
  // "R2-D2" fails for its digits, not its hyphen, since "Mary-Jane O'Neil" passes. The underscore
  // is refused here although the e-mail rule counts it as a word character.
  for (const TextCase& c : std::vector<TextCase>{{"", false},
                                                 {"Anna", true},
                                                 {"Mary-Jane O'Neil", true},
                                                 {"Zoë", true},
                                                 {"Đặng", true},
                                                 {"李", true},
                                                 {"Anna2", false},
                                                 {"R2-D2", false},
                                                 {"Ann_a", false},
                                                 {"Ann.", false}})
    EXPECT_EQ(LoginUIManager::VerifyName(c.text), c.accepted) << "'" << c.text << "'";
}

TEST(LoginUIManager, IsSamePasswordWantsTwoEqualNonEmptyTexts) {
  struct Case {
    const char *a, *b;
    bool same;
  };
  // Two empty texts are equal and still refused, so equality alone is not enough. The comparison
  // is exact: letter case and a trailing space both make a difference.
  for (const Case& c : std::vector<Case>{{"", "", false},
                                         {"abcdef", "", false},
                                         {"", "abcdef", false},
                                         {"abcdef", "abcdef", true},
                                         {"abcdef", "abcdeF", false},
                                         {"abcdef", "abcdef ", false}})
    EXPECT_EQ(LoginUIManager::IsSamePassword(c.a, c.b), c.same) << c.a << "|" << c.b;
}

TEST(LoginUIManager, SqueezeDropsEverySpace) {
  EXPECT_EQ(LoginUIManager::Squeeze("   "), "");
  // Covers both ends, the middle and a tab, so neither trimming nor removing only the space
  // character would pass.
  EXPECT_EQ(LoginUIManager::Squeeze(" a b\tc "), "abc");
  EXPECT_EQ(LoginUIManager::Squeeze(""), "");
}

TEST(InputFormatErrorTag, FlagsCombineAsBits) {
  using UserLogin::InputFormatErrorTag;
  const InputFormatErrorTag tag = InputFormatErrorTag::Email | InputFormatErrorTag::Pwd;
  // 12 is 8 + 4, the bits of both flags together. The fixed number also makes the test fail if the
  // flags are renumbered.
  EXPECT_EQ(static_cast<uint32_t>(tag), 12u);
  EXPECT_TRUE(UserLogin::HasTag(tag, InputFormatErrorTag::Pwd));
  EXPECT_FALSE(UserLogin::HasTag(tag, InputFormatErrorTag::Agree));
}

}  // namespace
