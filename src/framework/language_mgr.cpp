/*
 * Loads the language table, settles the current language and answers text lookups by key.
 * Instance() loads the table on first use, while Storage() gives the same object without loading.
 * The language is settled lazily by curLanguageKey(), which stores its choice; a first choice and
 * a later switch both go through ApplyLanguageChange to refresh font, texts and listeners. The
 * current code and the supported languages are static, the rows and observers belong to the single
 * object, and Reset clears both.
 */
#include "framework/language_mgr.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "framework/load_manager.h"
#include "framework/s_json_meta.h"
#include "framework/util.h"
#include "sdk/sdk.h"
#include "ui/ui_config.h"

namespace Master {
namespace {

// The unsigned char parameter matters: tolower is undefined for negative char values, which UTF-8
// bytes can be.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Empty parts are dropped, so "a##b#" gives "a" and "b". After a trailing "#", start equals the
// size, which substr still accepts.
std::vector<std::string> SplitKeys(std::string_view keys) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= keys.size()) {
    const size_t hash = keys.find(LanguageMgr::Spilit, start);
    const std::string_view part = keys.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start);
    if (!part.empty()) out.emplace_back(part);
    if (hash == std::string_view::npos) break;
    start = hash + 1;
  }
  return out;
}

// An empty string counts as blank too, since all_of is true for an empty range.
bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// Does not load the table, so disposal handlers and observer queries can use it without triggering
// Init.
LanguageMgr& LanguageMgr::Storage() {
  static LanguageMgr* instance = new LanguageMgr();  // lives for the process, like its statics
  return *instance;
}

LanguageMgr& LanguageMgr::Instance() {
  LanguageMgr& mgr = Storage();
  if (!mgr._hadInit) mgr.Init();
  return mgr;
}

void LanguageMgr::Reset() {
  LanguageMgr& mgr = Storage();
  // InitDefaultFont is filled only by Init, so it is put back only when Init has run. The stored
  // language choice is left alone and is read again on the next load.
  if (mgr._hadInit) ui::UIConfig::defaultFont = mgr.InitDefaultFont;
  mgr.ClearObservers();
  mgr._hadInit = false;
  mgr._languageConfigDict.clear();
  mgr._textKeyList.clear();
  _languageKey.clear();
  s_supportTypes.clear();
  s_supportOrder.clear();
}

void LanguageMgr::Init() {
  _hadInit = true;
  // Captured before a language font can replace it, because RefreshDefaultFont falls back to this
  // value.
  InitDefaultFont = ui::UIConfig::defaultFont;
  // Taken unchecked; curLanguageKey tests it against the supported languages.
  _languageKey = engine::PlayerPrefs::GetString(SaveKey, "");
  LoadTable();
}

void LanguageMgr::LoadTable() {
  _languageConfigDict.clear();
  _textKeyList.clear();
  s_supportTypes.clear();
  s_supportOrder.clear();
  const std::string file = LoadManager::JsonMetaDisplayPath(TableName);
  const std::optional<nlohmann::ordered_json> table = SJsonMeta::Load<nlohmann::ordered_json>(TableName);
  std::vector<std::string> languageNameOrder;
  if (table && !table->is_array()) {
    engine::Debug::LogError("LanguageMgr: " + file + ": expected an array of rows, got " +
                            std::string(table->type_name()));
  } else if (table) {
    for (size_t i = 0; i < table->size(); ++i) {
      const nlohmann::ordered_json& item = (*table)[i];
      const std::string where = "LanguageMgr: " + file + ": row " + std::to_string(i);
      if (!item.is_object()) {
        engine::Debug::LogError(where + ": expected an object, got " + std::string(item.type_name()));
        continue;
      }
      auto row = std::make_shared<Row>();
      bool ok = true;
      // One field that is not a string drops the whole row, so no row is stored half filled.
      for (const auto& [field, value] : item.items()) {
        if (!value.is_string()) {
          engine::Debug::LogError(where + ": field \"" + field + "\" is not a text (" + std::string(value.type_name()) + ")");
          ok = false;
          break;
        }
        (*row)[field] = value.get<std::string>();
      }
      if (!ok) continue;
      const auto keys = row->find(TextKey);
      if (keys == row->end() || keys->second.empty()) {
        engine::Debug::LogError(where + ": no \"textKey\"");
        continue;
      }
      for (const std::string& key : SplitKeys(keys->second)) {
        // All keys of a row share one Row object, and a key that appears again in a later row
        // takes that later row.
        _languageConfigDict[key] = row;
        const size_t dot = key.find('.');
        // "Main.box.title" is listed in full under "Main"; "Main." has nothing after the dot and
        // is not listed. The search below keeps a repeated key from being listed twice.
        if (dot != std::string::npos && dot + 1 < key.size()) {
          std::vector<std::string>& list = _textKeyList[key.substr(0, dot)];
          if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
        }
        if (key == LanguageName) {
          // The table's own field order, not the map's: a row's fields as authored.
          for (const auto& [field, value] : item.items()) {
            if (field == TextKey) continue;
            s_supportTypes[field] = value.get<std::string>();
            languageNameOrder.push_back(field);
          }
        }
      }
    }
  }
  // Reached when the table is absent, malformed or has no usable language row, so there is at
  // least one language to offer.
  if (s_supportTypes.empty()) {
    s_supportTypes[DefaultLanguageKey] = "English";
    languageNameOrder = {DefaultLanguageKey};
  }
  s_supportOrder = languageNameOrder;
  if (Util::IsLog) {
    std::vector<const Row*> checked;
    for (const auto& [key, row] : _languageConfigDict) {
      // Rows are compared by address, so one with several keys is reported once. The font row may
      // leave languages out, as the default font covers them.
      if (key == TextFont || std::find(checked.begin(), checked.end(), row.get()) != checked.end()) continue;
      checked.push_back(row.get());
      for (const std::string& code : s_supportOrder)
        if (row->find(code) == row->end())
          Util::LogError(TAG, "LoadLanguageConfigError:" + row->at(TextKey) + ", miss:" + code);
    }
  }
}

std::string LanguageMgr::curLanguageKey() {
  Instance();
  if (!_languageKey.empty() && s_supportTypes.count(_languageKey)) return _languageKey;
  // Only the device code is lower-cased, and it must then equal a table field exactly: "EN" finds
  // "en", while "zh-CN" finds only a field spelled "zh-cn".
  std::string code = Lower(sysLanguageCode ? sysLanguageCode() : sdk::Sdk::GetSysLanguageCode());
  const bool device = !code.empty() && s_supportTypes.count(code) > 0;
  if (!device) code = DefaultLanguageKey;
  // Must be set before ApplyLanguageChange, whose refresh steps call curLanguageKey again and
  // would otherwise start choosing anew.
  _languageKey = code;
  engine::PlayerPrefs::SetString(SaveKey, code);
  engine::PlayerPrefs::Save();
  Util::LogDebug(TAG, "GameLanguage First Set --> " + code, std::string("Type=") + (device ? "Device" : "Default"));
  Instance().ApplyLanguageChange();
  return code;
}

void LanguageMgr::SetCurLanguageKey(std::string_view code) {
  // This call also loads the table and settles a first language, so the support check below works
  // on filled data.
  if (code == curLanguageKey()) return;
  if (!s_supportTypes.count(code)) {
    Util::LogError(TAG, "GameLanguage This language is not supported: " + std::string(code));
    return;
  }
  Util::LogDebug(TAG, "GameLanguage change --> " + std::string(code));
  _languageKey = std::string(code);
  engine::PlayerPrefs::SetString(SaveKey, code);
  engine::PlayerPrefs::Save();
  Instance().ApplyLanguageChange();
}

// Listeners are told last, so they run after the default font and the observed texts have been
// updated.
void LanguageMgr::ApplyLanguageChange() {
  RefreshDefaultFont();
  RefreshAllTexts();
  listener.EmitEvent(OnLanguageChange);
}

std::string LanguageMgr::curLanguageName() {
  const auto it = s_supportTypes.find(curLanguageKey());
  return it == s_supportTypes.end() ? std::string() : it->second;
}

const std::map<std::string, std::string, std::less<>>& LanguageMgr::supportTypes() {
  Instance();
  return s_supportTypes;
}

const std::vector<std::string>& LanguageMgr::supportOrder() {
  Instance();
  return s_supportOrder;
}

// Looks for "ar" anywhere in the code, so a regional form such as "ar-EG" counts as well.
bool LanguageMgr::IsRTLText() { return Lower(curLanguageKey()).find("ar") != std::string::npos; }

// The shared pointer keeps the row alive for its holder even after the table is cleared or
// reloaded.
std::shared_ptr<const LanguageMgr::Row> LanguageMgr::RowOf(std::string_view key) const {
  const auto it = _languageConfigDict.find(key);
  return it == _languageConfigDict.end() ? nullptr : it->second;
}

// The pointer leads into the map itself, so it must not be kept across a Reset.
const std::vector<std::string>* LanguageMgr::KeysWithPrefix(std::string_view prefix) const {
  const auto it = _textKeyList.find(prefix);
  return it == _textKeyList.end() ? nullptr : &it->second;
}

// An empty cell still counts as found: the result is true with an empty text. False means a blank
// key, no row, or no field for the language.
bool LanguageMgr::GetTextByKey(std::string_view textKey, std::string& result) {
  result.clear();
  if (IsBlank(textKey)) return false;
  const auto row = RowOf(textKey);
  if (!row) return false;
  const auto keys = row->find(TextKey);
  if (keys == row->end() || keys->second.find(textKey) == std::string::npos) return false;
  const auto text = row->find(curLanguageKey());
  if (text == row->end()) return false;
  result = text->second;
  return true;
}

std::optional<std::string> LanguageMgr::GetLanguageText(std::string_view key) {
  LanguageMgr& mgr = Instance();
  const std::string lang = curLanguageKey();
  const auto row = mgr.RowOf(key);
  if (!row) {
    Util::LogError(TAG, "GetLanguageText no row for the key，key=" + std::string(key) + "，_languageKey=" + lang);
    return std::nullopt;
  }
  const auto text = row->find(lang);
  if (text == row->end()) {
    Util::LogError(TAG, "GetLanguageText no text in the language，key=" + std::string(key) + "，_languageKey=" + lang);
    return std::nullopt;
  }
  return text->second;
}

void LanguageMgr::SwitchLanguage_Test() {
  const std::vector<std::string>& order = supportOrder();
  if (order.empty()) return;
  const auto it = std::find(order.begin(), order.end(), curLanguageKey());
  // With three languages, index 2 gives (2 + 1) % 3 = 0, back to the first. A current code outside
  // the list also starts at 0, and with a single language the switch does nothing.
  const size_t next = it == order.end() ? 0 : (static_cast<size_t>(it - order.begin()) + 1) % order.size();
  SetCurLanguageKey(order[next]);
}

}  // namespace Master
