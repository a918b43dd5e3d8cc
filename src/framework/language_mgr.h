#pragma once
// LanguageMgr: the framework UI's languages. The table "language_config" (tables/) is a JSON
// array of rows of string fields: "textKey" holds one or more keys joined by "#", and one field
// per language code holds the text. The row "languageName" names the supported languages (its
// fields other than "textKey"), the row "textFont" gives each language's font. A key with a
// "." (not last) is also registered under its prefix, for lookups by child path.
//
// The current language is the stored choice ("LanguageMgr_languageKey"), else the device
// language reported by the SDK (lower-cased) when supported, else "en". Texts on screen are found
// by their design-time text, which is the key. A malformed row is reported with the file and
// the row, and skipped; the rest of the table still loads. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/s_event_dispatch.h"

namespace ui {
class GObject;
class GComponent;
class GTextField;
}  // namespace ui

namespace Master {

class LanguageMgr {
 public:
  static constexpr const char* SaveKey = "LanguageMgr_languageKey";
  static constexpr const char* DefaultLanguageKey = "en";
  static constexpr const char* TAG = "LanguagePresenter";
  static constexpr const char* TextKey = "textKey";
  static constexpr const char* TextFont = "textFont";
  static constexpr const char* LanguageName = "languageName";
  static constexpr const char* Spilit = "#";
  static constexpr const char* TableName = "language_config";

  using Row = std::map<std::string, std::string, std::less<>>;

  struct ConfigItem {
    std::string currentKey;  // the language last applied ("" at first)
    std::shared_ptr<const Row> config;
  };

  enum Event : int32_t { OnLanguageChange = 0 };
  class Listener : public SEventDispatch<int32_t> {
   public:
    void OnLanguageChange(ObjKey owner, Callback callback) { Add(owner, Event::OnLanguageChange, std::move(callback)); }
  };

  static LanguageMgr& Instance();

  // The current code; picks and stores one on first use (see the class comment).
  static std::string curLanguageKey();
  // Switches language: nothing for the current one, an error line for an unsupported one.
  static void SetCurLanguageKey(std::string_view code);
  std::string curLanguageName();
  // Language code -> display name, and the codes in the table's order.
  static const std::map<std::string, std::string, std::less<>>& supportTypes();
  static const std::vector<std::string>& supportOrder();
  static bool IsRTLText();

  // The text of the key in the current language; false (result empty) when there is none.
  bool GetTextByKey(std::string_view textKey, std::string& result);
  // The same, or nothing with an error line naming the key and the language.
  static std::optional<std::string> GetLanguageText(std::string_view key);
  // The row of a key, or nullptr.
  std::shared_ptr<const Row> RowOf(std::string_view key) const;
  // Full keys registered under a prefix (the part before the first ".").
  const std::vector<std::string>* KeysWithPrefix(std::string_view prefix) const;

  // The next supported language in the table's order, wrapping.
  void SwitchLanguage_Test();

  Listener listener;

  // Where the device language comes from: unset, the SDK facade (Sdk::GetSysLanguageCode);
  // an empty answer means unknown.
  static inline std::function<std::string()> sysLanguageCode;
  // ---- observed UI ----
  // Registers a component tree: its texts, input prompts and image loaders whose authored
  // value is a key of the table are rewritten on every language change, until they are
  // disposed or removed. Refreshes them now. A missing or disposed component is ignored.
  static void AddObserver(ui::GObject* component, bool isMainScene = false);
  static void RemoveObserver(ui::GObject* uiObject);
  static bool IsObserved(const ui::GObject* uiObject);
  static size_t ObserverCount();
  // The translated text of the key, or the key itself when there is none ("" for a missing
  // key); a left-aligned field turns right-aligned in a right-to-left language.
  void SetText(ui::GTextField* textField, std::string_view textKey);
  // Re-applies the text format of every field under component that uses the default font.
  void RefreshFont(ui::GObject* component);
  // The font the kit used by default when the table was loaded.
  std::string InitDefaultFont;

  // The test-mode button in the bottom-right corner that cycles the languages (only with
  // Util::IsTestMode). The layer it goes on: the top UI layer when one is installed, else
  // the root.
  static void InitTestModeBtn();
  static inline std::function<ui::GComponent*()> topLayer;
  static ui::GComponent* languageTestBtn();

  // Forgets the table and the current language, to load again on next use (tests).
  static void Reset();

 private:
  LanguageMgr() = default;
  static LanguageMgr& Storage();
  void Init();
  void LoadTable();
  void ApplyLanguageChange();
  void RefreshDefaultFont();
  void RefreshAllTexts();
  void RegisterObserver(ui::GComponent* component);
  void ClearObservers();
  void Observe(ui::GObject* element, std::shared_ptr<const Row> row);

  static inline std::string _languageKey;
  static inline std::map<std::string, std::string, std::less<>> s_supportTypes;
  static inline std::vector<std::string> s_supportOrder;

  bool _hadInit = false;
  std::map<std::string, std::shared_ptr<const Row>, std::less<>> _languageConfigDict;
  std::map<std::string, std::vector<std::string>, std::less<>> _textKeyList;
  struct Observed;
  std::map<const ui::GObject*, std::shared_ptr<Observed>> _observerDict;
  static inline std::weak_ptr<ui::GObject> m_scene;
  static inline std::weak_ptr<ui::GObject> _languageTestBtn;
};

}  // namespace Master
