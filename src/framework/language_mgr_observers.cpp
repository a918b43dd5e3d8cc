// LanguageMgr's observed UI: registering component trees, rewriting their texts on a
// language change, the default font per language and the test-mode button.
#include <algorithm>

#include "framework/language_mgr.h"
#include "framework/util.h"
#include "ui/gcomponent.h"
#include "ui/ggraph.h"
#include "ui/gloader.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"
#include "ui/gtext_input.h"
#include "ui/ui_config.h"

namespace Master {

// One observed element with its table row. The element is held weakly, so being observed does not
// keep it alive. Records are shared, so a copy of the map still updates the same currentKey.
struct LanguageMgr::Observed {
  std::weak_ptr<ui::GObject> element;
  ConfigItem item;
  uint32_t hook = 0;  // the element's disposal subscription
};

namespace {

// A loader's URL is looked up as a key only when it has this material.
constexpr const char* kImageMaterial = "Uipack/Image";

}  // namespace

// The first registration wins: an element already in the map keeps its row.
void LanguageMgr::Observe(ui::GObject* element, std::shared_ptr<const Row> row) {
  if (!element || !row || _observerDict.count(element)) return;
  auto observed = std::make_shared<Observed>();
  observed->element = element->weak_from_this();
  observed->item.config = std::move(row);
  const ui::GObject* key = element;
  // The raw pointer serves only as a map key and is not dereferenced. Storage() is used so that a
  // late disposal does not load the table again.
  observed->hook = element->onDisposed.Add([key] { Storage()._observerDict.erase(key); });
  _observerDict[key] = std::move(observed);
}

// Works in two passes. Keys addressed by child path come first and so take precedence over a match
// by the child's own text in the second pass, which descends into nested components and loader
// content.
void LanguageMgr::RegisterObserver(ui::GComponent* component) {
  if (!component) return;
  // Keys "Name.path" of the component's own name address texts inside it by child path.
  for (const std::string* name : {&component->name, &component->gameObjectName}) {
    const auto* keys = name->empty() ? nullptr : KeysWithPrefix(*name);
    if (!keys) continue;
    for (const std::string& key : *keys) {
      // For "Main.box.title" the path is what follows the first dot, "box.title".
      ui::GObject* child = component->GetChildByPath(key.substr(key.find('.') + 1));
      if (child && child->As<ui::GTextField>() && !child->As<ui::GTextInput>()) Observe(child, RowOf(key));
    }
  }
  for (const ui::GObjectPtr& shared : component->children()) {
    ui::GObject* child = shared.get();
    if (_observerDict.count(child)) continue;
    // Inputs are tested before plain text fields because an input also passes as a text field, yet
    // its prompt is what gets translated.
    if (auto* input = child->As<ui::GTextInput>()) {
      const std::string& prompt = input->designPromptText.empty() ? input->promptText : input->designPromptText;
      if (auto row = RowOf(prompt)) Observe(input, row);
    } else if (auto* field = child->As<ui::GTextField>()) {
      // The design text is preferred because the shown text may already be a translation, which is
      // no longer the key.
      const std::string& text = field->designText.empty() ? field->text() : field->designText;
      if (auto row = RowOf(text)) Observe(field, row);
    } else if (auto* loader = child->As<ui::GLoader>()) {
      if (loader->component()) {
        RegisterObserver(loader->component());
      } else if (loader->material() == kImageMaterial) {
        if (auto row = RowOf(loader->url())) Observe(loader, row);
      }
    } else if (auto* com = child->As<ui::GComponent>()) {
      RegisterObserver(com);
    }
  }
}

void LanguageMgr::AddObserver(ui::GObject* component, bool isMainScene) {
  if (!component || component->isDisposed()) return;
  LanguageMgr& mgr = Instance();
  if (auto* com = component->As<ui::GComponent>()) {
    mgr.RegisterObserver(com);
  } else if (auto* field = component->As<ui::GTextField>()) {
    // A single text handed over is observed by itself.
    if (auto row = mgr.RowOf(field->designText.empty() ? field->text() : field->designText)) mgr.Observe(field, row);
  }
  // Elements already in the current language are skipped there, so repeated registration does not
  // rewrite them.
  mgr.RefreshAllTexts();
  // Remembered weakly for RefreshDefaultFont, which gives the main scene its own pass.
  if (isMainScene) m_scene = component->weak_from_this();
}

// Removes only the entry of this very object; children registered through a component keep theirs.
// The disposal hook goes first, while its id is still at hand, so observing the element again does
// not leave two handlers.
void LanguageMgr::RemoveObserver(ui::GObject* uiObject) {
  LanguageMgr& mgr = Storage();
  const auto it = mgr._observerDict.find(uiObject);
  if (it == mgr._observerDict.end()) return;
  if (const auto o = it->second->element.lock()) o->onDisposed.Remove(it->second->hook);
  mgr._observerDict.erase(it);
}

bool LanguageMgr::IsObserved(const ui::GObject* uiObject) { return Storage()._observerDict.count(uiObject) > 0; }

size_t LanguageMgr::ObserverCount() { return Storage()._observerDict.size(); }

void LanguageMgr::ClearObservers() {
  // Elements outlive this call, so their handlers are detached before the records holding the hook
  // ids are dropped.
  for (auto& [key, observed] : _observerDict)
    if (const auto o = observed->element.lock()) o->onDisposed.Remove(observed->hook);
  _observerDict.clear();
  m_scene.reset();
}

void LanguageMgr::RefreshAllTexts() {
  // Asked for before the copy is taken, since a first call may itself choose a language and run
  // this refresh.
  const std::string lang = curLanguageKey();
  // Over a copy: setting a text may dispose or register elements.
  const auto observers = _observerDict;
  for (const auto& [key, observed] : observers) {
    const auto element = observed->element.lock();
    if (!element || element->isDisposed() || observed->item.currentKey == lang) continue;
    const auto text = observed->item.config->find(lang);
    // Without a field for the language the old text stays and currentKey is unchanged, so going
    // from "en" to a missing language and back rewrites nothing.
    if (text == observed->item.config->end()) continue;
    observed->item.currentKey = lang;
    // An empty cell marks the language as applied but leaves the shown text as it was.
    if (text->second.empty()) continue;
    if (auto* input = element->As<ui::GTextInput>())
      input->promptText = text->second;
    else if (auto* field = element->As<ui::GTextField>())
      field->SetText(text->second);
    else if (auto* loader = element->As<ui::GLoader>())
      loader->SetURL(text->second);
  }
}

void LanguageMgr::SetText(ui::GTextField* textField, std::string_view textKey) {
  if (!textField || textField->isDisposed()) return;
  std::string text;
  if (!GetTextByKey(textKey, text)) text = std::string(textKey);
  textField->SetText(text);
  // Only left-aligned fields are turned; centred ones keep their alignment.
  if (textField->align() == ui::AlignType::Left && IsRTLText()) textField->SetAlign(ui::AlignType::Right);
}

// Walks down through components and loader content. Fields with a font of their own are left
// untouched.
void LanguageMgr::RefreshFont(ui::GObject* component) {
  if (!component || component->isDisposed()) return;
  if (auto* field = component->As<ui::GTextField>()) {
    if (field->UsesDefaultFont()) field->ApplyFormat();
    return;
  }
  if (auto* loader = component->As<ui::GLoader>()) {
    if (loader->component()) RefreshFont(loader->component());
    return;
  }
  if (auto* com = component->As<ui::GComponent>())
    for (const ui::GObjectPtr& child : com->children()) RefreshFont(child.get());
}

void LanguageMgr::RefreshDefaultFont() {
  std::string font;
  if (const auto row = RowOf(TextFont)) {
    const auto it = row->find(curLanguageKey());
    if (it != row->end()) font = it->second;
  }
  // Set before the passes below, so the fields reformat with the new font. A missing row, missing
  // field or empty name falls back to the font captured by Init.
  ui::UIConfig::defaultFont = font.empty() ? InitDefaultFont : font;
  if (const auto scene = m_scene.lock(); scene && !scene->isDisposed()) RefreshFont(scene.get());
  if (ui::GRoot::HasInstance()) RefreshFont(ui::GRoot::inst());
  Util::LogDebug(TAG, "LanguageMgr 刷新默认字体=" + ui::UIConfig::defaultFont);
}

// Gives null once the button is gone or disposed, which lets InitTestModeBtn create a new one.
ui::GComponent* LanguageMgr::languageTestBtn() {
  const auto btn = _languageTestBtn.lock();
  return btn && !btn->isDisposed() ? btn->As<ui::GComponent>() : nullptr;
}

void LanguageMgr::InitTestModeBtn() {
  if (!Util::IsTestMode) {
    Util::LogDebug(TAG, "测试模式没开-不创建按钮");
    return;
  }
  if (languageTestBtn()) {
    Util::LogDebug(TAG, "有按钮存在-不再创建");
    return;
  }
  ui::GComponent* layer = topLayer ? topLayer() : nullptr;
  if (!layer) layer = ui::GRoot::inst();
  auto btn = ui::Make<ui::GComponent>();
  btn->name = "LanguageTestBtn";
  btn->SetSize(150, 50);
  btn->SetSortingOrder(10000);
  // On a 1920 x 1080 layer this gives 1768, 1028, a margin of 2 to both edges. The relations added
  // below keep the button in that corner when the layer is resized.
  btn->SetXY(layer->width() - 150 - 2, layer->height() - 50 - 2);
  auto bg = ui::Make<ui::GGraph>();
  bg->DrawRect(150, 50, 0, {0, 0, 0, 0}, {0, 0, 0, 0.3f});
  btn->AddChild(bg);
  auto label = ui::Make<ui::GTextField>();
  label->name = "title";
  label->SetSize(150, 50);
  label->textFormat().size = 30;
  label->SetColor({1, 0, 1, 1});
  label->SetAlign(ui::AlignType::Center);
  label->SetVerticalAlign(ui::VertAlignType::Middle);
  label->SetText("语言=" + curLanguageKey());
  btn->AddChild(label);
  layer->AddChild(btn);
  btn->AddRelation(layer, ui::RelationType::Right_Right);
  btn->AddRelation(layer, ui::RelationType::Bottom_Bottom);
  // Held weakly so that the listener does not keep the label alive after its button is gone.
  std::weak_ptr<ui::GObject> weakLabel = label;
  Instance().listener.OnLanguageChange(btn.get(), [weakLabel] {
    if (const auto l = weakLabel.lock(); l && !l->isDisposed()) l->SetText("语言=" + curLanguageKey());
  });
  const ui::GObject* owner = btn.get();
  // The listener entry is keyed by the button's address, so it is removed on disposal and does not
  // stay behind under a dead pointer.
  btn->onDisposed.Add([owner] { Storage().listener.Remove(owner); });
  btn->onClick.Add([] { Instance().SwitchLanguage_Test(); });
  // The layer's child list owns the button; this weak reference only serves to find it again.
  _languageTestBtn = btn;
}

}  // namespace Master
