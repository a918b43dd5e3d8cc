/*
 * Holds the web view logic that does not depend on a backend: address parsing, message delivery
 * and the choice of what may load. Load settles the trusted origin and hands over to the backend's
 * DoLoad; later navigations reach DecideNavigation, which tries the message scheme first, then
 * links that leave the origin, and allows the rest. A message must pass the origin check and then
 * ParseMessage before the callback sees it. The list of started openers is one static shared by
 * all views and has no lock.
 */
#include "engine/web_view.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <utility>

#include "engine/log.h"

extern char** environ;

namespace engine {

namespace {

// Independent of the locale, and bytes outside A-Z pass unchanged, so multi-byte UTF-8 text
// survives lowering.
char WebViewAsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string WebViewLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = WebViewAsciiLower(c);
  return out;
}

int WebViewHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Rebuilds each code point, because the bit patterns alone would accept overlong forms: C0 AF has
// a valid lead and continuation but yields 0x2F, below the 0x80 minimum for two bytes.
bool WebViewIsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a two-byte lead at the very end of the text
    // is refused here, before the loop could read past it.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

// Openers started and not yet reaped, so no finished one stays a zombie.
std::vector<pid_t>& WebViewOpenerPids() {
  static std::vector<pid_t> pids;
  return pids;
}

void WebViewReapOpeners() {
  auto& pids = WebViewOpenerPids();
  for (size_t i = 0; i < pids.size();) {
    int status = 0;
    // Zero means the child still runs. A finished child or an error both drop the entry; the last
    // pid takes its slot, so i stays put to examine that one next.
    if (waitpid(pids[i], &status, WNOHANG) != 0) {
      pids[i] = pids.back();
      pids.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace

WebView::WebView() = default;
WebView::~WebView() = default;

void WebView::Load(std::string_view url) {
  // Set before DoLoad, so messages sent while the new page loads are compared with its own origin.
  // An address that is not http or https leaves this empty, and then no message is accepted.
  if (!originPinned_) trustedOrigin_ = OriginOf(url);
  DoLoad(std::string(url));
}

void WebView::SetMessageScheme(std::string_view scheme) { messageScheme_ = WebViewLowered(scheme); }

void WebView::SetTrustedOrigin(std::string_view origin) {
  trustedOrigin_ = WebViewLowered(origin);
  originPinned_ = true;
}

bool WebView::HasScheme(std::string_view url, std::string_view scheme) {
  if (scheme.empty() || url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (WebViewAsciiLower(url[i]) != WebViewAsciiLower(scheme[i])) return false;
  return true;
}

std::optional<std::string> WebView::UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must exist: "%41" decodes to 4 * 16 + 1 = 65, 'A', while a trailing "%4" fails
      // the whole text.
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = WebViewHexValue(text[i + 1]);
      int lo = WebViewHexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<WebViewPageMessage> WebView::ParseMessage(std::string_view url, std::string_view scheme,
                                                        std::string* error) {
  auto fail = [error](std::string why) -> std::optional<WebViewPageMessage> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Another scheme is no failure, so error stays untouched; only an unreadable message fills it.
  if (!HasScheme(url, scheme)) return std::nullopt;
  if (url.size() > kMaxMessageLength) return fail("message longer than " + std::to_string(kMaxMessageLength) + " bytes");
  std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.substr(0, 2) == "//") rest.remove_prefix(2);
  // The fragment goes first, so a '?' after '#' cannot start a query.
  if (size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  std::string_view rawPath = rest;
  std::string_view query;
  if (size_t q = rest.find('?'); q != std::string_view::npos) {
    rawPath = rest.substr(0, q);
    query = rest.substr(q + 1);
  }
  while (!rawPath.empty() && rawPath.front() == '/') rawPath.remove_prefix(1);
  while (!rawPath.empty() && rawPath.back() == '/') rawPath.remove_suffix(1);

  WebViewPageMessage message;
  message.scheme = WebViewLowered(scheme);
  message.rawMessage = std::string(url);
  // Runs on parts already split, so escaped separators stay data: "a=1%262" gives a the value
  // "1&2". NUL and UTF-8 are checked after decoding, since escapes can produce either.
  auto checked = [](std::string_view part, std::string* out) -> std::string {
    std::optional<std::string> decoded = UrlDecode(part);
    if (!decoded) return "broken %-escape in \"" + std::string(part) + "\"";
    if (decoded->find('\0') != std::string::npos) return "NUL in \"" + std::string(part) + "\"";
    if (!WebViewIsUtf8(*decoded)) return "not UTF-8: \"" + std::string(part) + "\"";
    *out = std::move(*decoded);
    return {};
  };
  if (std::string why = checked(rawPath, &message.path); !why.empty()) return fail("path: " + why);
  while (!query.empty()) {
    size_t amp = query.find('&');
    // With no '&' left, amp is npos and substr takes the remainder. "a=1&&b" gives a = "1", skips
    // the empty pair, and gives b an empty value.
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string name, value;
    if (std::string why = checked(pair.substr(0, eq), &name); !why.empty()) return fail("argument name: " + why);
    if (eq != std::string_view::npos)
      if (std::string why = checked(pair.substr(eq + 1), &value); !why.empty())
        return fail("argument value: " + why);
    if (name.empty()) continue;
    message.args[name] = std::move(value);
  }
  return message;
}

std::string WebView::OriginOf(std::string_view url) {
  std::string scheme;
  if (HasScheme(url, "https")) scheme = "https";
  else if (HasScheme(url, "http")) scheme = "http";
  else return {};
  std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//") return {};
  rest.remove_prefix(2);
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  // Credentials before '@' are not part of the origin.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return {};
  std::string host = WebViewLowered(authority);
  std::string defaultPort = scheme == "https" ? ":443" : ":80";
  if (host.ends_with(defaultPort)) host.resize(host.size() - defaultPort.size());
  return scheme + "://" + host;
}

bool WebView::OpenInSystemBrowser(const std::string& url) {
  // Finished openers are collected only here, so the last one remains until the next call.
  WebViewReapOpeners();
  if (!HasScheme(url, "http") && !HasScheme(url, "https") && !HasScheme(url, "mailto")) return false;
  // The address is one argument of its own: no shell ever reads it.
  std::string program = "xdg-open";
  std::string argument = url;
  // posix_spawnp takes mutable char pointers, hence the local string copies, which must live until
  // it returns.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Debug::LogError("WebView: cannot start xdg-open for an external link");
    return false;
  }
  WebViewOpenerPids().push_back(pid);
  return true;
}

WebNavigationDecision WebView::DecideNavigation(std::string_view targetUrl, std::string_view sourceUrl,
                                                WebNavigationType type) {
  // Must come before the link test: a message address has no http origin, so a clicked one would
  // otherwise go to the external opener.
  if (HasScheme(targetUrl, messageScheme_)) {
    DeliverMessage(targetUrl, sourceUrl);
    return WebNavigationDecision::Cancel;  // a message never loads
  }
  // A mailto link has the origin "", which differs from any http or https one, so it leaves as
  // well. The navigation is cancelled even when opening fails.
  if (type == WebNavigationType::LinkClicked && openLinksExternally_ && OriginOf(targetUrl) != trustedOrigin_) {
    std::string target(targetUrl);
    bool opened = externalOpener_ ? externalOpener_(target) : OpenInSystemBrowser(target);
    if (!opened) Debug::LogWarning("WebView: link not opened outside: " + target);
    return WebNavigationDecision::Cancel;
  }
  return WebNavigationDecision::Allow;
}

void WebView::DeliverMessage(std::string_view targetUrl, std::string_view sourceUrl) {
  std::string origin = OriginOf(sourceUrl);
  // The empty test matters: a source without an origin also yields "", which would otherwise equal
  // an unset trusted origin.
  if (trustedOrigin_.empty() || origin != trustedOrigin_) {
    Debug::LogWarning("WebView: page message ignored, sent from \"" + (origin.empty() ? std::string(sourceUrl) : origin) +
                      "\" instead of \"" + trustedOrigin_ + "\"");
    return;
  }
  std::string error;
  std::optional<WebViewPageMessage> message = ParseMessage(targetUrl, messageScheme_, &error);
  if (!message) {
    Debug::LogWarning("WebView: unreadable page message ignored (" + error + ")");
    return;
  }
  if (OnMessageReceived) OnMessageReceived(*message);
}

}  // namespace engine
