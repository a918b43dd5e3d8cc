#pragma once
// HeadlessWebView: the web view without a page, for unit tests and headless runs. Loading an
// address queues its page started, progress and page finished events (status 200) for the
// next Pump; Navigate plays a navigation the page would make, through the same decisions as
// the real view (messages, the trusted origin, links leaving the site).
#include <string>
#include <vector>

#include "engine/web_view.h"

namespace engine {

class HeadlessWebView final : public WebView {
 public:
  void SetFrame(const WebViewFrame& frame) override { frame_ = frame; }
  void Show(bool fade, float duration) override;
  void Hide() override { shown_ = false; }
  bool IsShown() const override { return shown_; }
  void Pump() override;
  std::string Url() const override { return url_; }

  // The page showing navigates to url: a message navigation becomes a message, a leaving link
  // goes to the system browser; an allowed one becomes the page showing (its events queued).
  WebNavigationDecision Navigate(const std::string& url, WebNavigationType type = WebNavigationType::Other);
  // The page fails to load with this error, at the next Pump.
  void FailLoad(int32_t errorCode, const std::string& message);
  // The page calls window.close().
  void RequestClose();

  const WebViewFrame& frame() const { return frame_; }
  const std::vector<std::string>& loads() const { return loads_; }  // every address loaded
  float lastShowDuration() const { return lastShowDuration_; }

 protected:
  void DoLoad(const std::string& url) override;

 private:
  struct Pending {
    enum class Kind { Started, Progress, Finished, Error } kind;
    std::string url;
    int32_t code = 0;
    float progress = 0;
  };
  void QueuePage(const std::string& url);

  WebViewFrame frame_;
  bool shown_ = false;
  float lastShowDuration_ = 0;
  std::string url_;
  std::vector<std::string> loads_;
  std::vector<Pending> pending_;
};

}  // namespace engine
