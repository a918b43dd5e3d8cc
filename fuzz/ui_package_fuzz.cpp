// The UI kit's package files (ui/<name>/package.json): UIPackage::AddPackage reads a package
// or answers nullptr with the error logged; each item of a package that read is then built.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content_fuzz.h"
#include "engine/content.h"
#include "ui/ui_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  ui::UIPackage::RemoveAllPackages();
  fuzz::PlaceNamed("ui/Fuzz/package.json", data, size);
  ui::UIPackage* package = ui::UIPackage::AddPackage("Fuzz");
  if (package) {
    for (const std::string& item : package->ItemNames()) {
      try {
        (void)package->CreateObject(item);
      } catch (const engine::ContentError&) {
      }
    }
  }
  ui::UIPackage::RemoveAllPackages();
  return 0;
}
