/*
 * Plays the part of a browser with a queue: loads and allowed navigations add page events in
 * order, and Pump hands them to the callbacks the owner has set, skipping those left empty.
 */
#include "engine/web_view_headless.h"

#include <utility>

namespace engine {

void HeadlessWebView::Show(bool, float duration) {
  shown_ = true;
  lastShowDuration_ = duration;
}

void HeadlessWebView::DoLoad(const std::string& url) {
  loads_.push_back(url);
  QueuePage(url);
}

// Url() answers the new address from here on, before Pump has reported the page started.
void HeadlessWebView::QueuePage(const std::string& url) {
  url_ = url;
  pending_.push_back({Pending::Kind::Started, url});
  pending_.push_back({Pending::Kind::Progress, url, 0, 0.5f});
  pending_.push_back({Pending::Kind::Progress, url, 0, 1.0f});
  pending_.push_back({Pending::Kind::Finished, url, 200});
}

WebNavigationDecision HeadlessWebView::Navigate(const std::string& url, WebNavigationType type) {
  // url_ must still be the old page here, as QueuePage replaces it.
  WebNavigationDecision decision = DecideNavigation(url, url_, type);
  if (decision == WebNavigationDecision::Allow) QueuePage(url);
  return decision;
}

void HeadlessWebView::FailLoad(int32_t errorCode, const std::string& message) {
  // The url slot carries the message, and url_ is left alone.
  pending_.push_back({Pending::Kind::Error, message, errorCode});
}

void HeadlessWebView::RequestClose() {
  if (OnShouldClose && OnShouldClose()) Hide();
}

void HeadlessWebView::Pump() {
  // A handler may load again or navigate; what it queues waits for the next Pump.
  std::vector<Pending> now = std::move(pending_);
  // A moved-from vector may hold anything, so it is emptied explicitly before handlers add to it.
  pending_.clear();
  for (const Pending& p : now) {
    switch (p.kind) {
      case Pending::Kind::Started:
        if (OnPageStarted) OnPageStarted(p.url);
        break;
      case Pending::Kind::Progress:
        if (OnLoadingProgressChanged) OnLoadingProgressChanged(p.progress);
        break;
      case Pending::Kind::Finished:
        if (OnPageFinished) OnPageFinished(p.code, p.url);
        break;
      case Pending::Kind::Error:
        if (OnPageErrorReceived) OnPageErrorReceived(p.code, p.url);
        break;
    }
  }
}

}  // namespace engine
