#pragma once
// PayMono: loads the payment methods' pictures from the web into UI loaders. A picture is
// fetched once through the engine's HTTP (never blocking a frame), turned into a vector
// sprite (pictures are SVG drawings of rectangles, circles, ellipses, polygons and lines
// with plain fills) and kept: in memory for the process, and as a file below the data
// folder ("pay_icons/") so a later start shows it without the network. Every caller of the
// same address waits on one download. A failed download writes "Error: " and the reason to
// the error log and leaves the loader as it was.
//
// An address without a scheme gets the default scheme (https:// unless changed); one that
// names its own (http://127.0.0.1:8480/... of the bundled service) keeps it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/reflect.h"

namespace engine {
class Sprite;
}
namespace ui {
class GLoader;
}

namespace payment {

class PayMono : public ::engine::Component {
  BW_COMPONENT(PayMono, ::engine::Component)
 public:
  using PictureCallback = std::function<void(const engine::Sprite& picture)>;

  template <class B>
  static void Describe(B& b) {
    b.Property("cachedCount", [](const PayMono& m) { return static_cast<int32_t>(m.memory_.size()); });
    b.Property("downloads", [](const PayMono& m) { return m.downloads_; });
  }

  // The component, set when it wakes. Created with its persistent object "PayMono" on first
  // use when no scene placed one, so pictures always load.
  static PayMono* Instance();

  // Puts the picture into the loader (which may be gone by the time it arrives).
  void LoadPayIcon(const std::string& url, ui::GLoader* gLoader);
  // Hands the picture to the callback on the main thread, at once when it is cached.
  void LoadPayIcon(const std::string& url, PictureCallback callback);
  // The loading task behind both forms.
  void LoadImageFromURL(const std::string& url, ui::GLoader* gLoader);
  void LoadImageFromURL(const std::string& url, PictureCallback callback);

  // The scheme put before an address that has none ("https://"). A setting.
  static inline std::string defaultScheme = "https://";
  // Where pictures are kept between runs; empty keeps them in memory only. Default: the
  // user data folder's "pay_icons".
  static void SetDiskCacheDir(std::optional<std::filesystem::path> dir);
  static std::filesystem::path DiskCacheDir();
  // The address actually requested for a picture address.
  static std::string RequestUrl(const std::string& url);
  // The sprite an SVG picture stands for, named `name`; nothing (and the reason) when the
  // text is not a picture this reader draws.
  static std::optional<engine::Sprite> DecodePicture(const std::string& svg, const std::string& name,
                                                     std::string* error = nullptr);
  // Forgets the memory cache (tests).
  void ClearMemoryCache() { memory_.clear(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Deliver(const std::string& url, const engine::Sprite* picture);
  const engine::Sprite* FromDisk(const std::string& url);
  const engine::Sprite* Keep(const std::string& url, const std::string& svg, std::string& error);

  static inline engine::Handle<PayMono> instance_;
  std::map<std::string, std::string> memory_;  // picture address -> sprite name
  std::map<std::string, std::vector<PictureCallback>> waiting_;
  int32_t downloads_ = 0;
};

}  // namespace payment
