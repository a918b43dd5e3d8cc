/*
 * Picks parameters and hosts out of page addresses by regular expression, and turns numbers and
 * query values into text. No call leaves state for the next. GetParameterTssUrl builds on
 * GetParameterUrl, which hands values back still escaped. Which names are secret is decided by the
 * envelope code alone.
 */
#include "payment/web_pay_util.h"

#include <charconv>
#include <cmath>
#include <regex>

#include "account/net/envelope.h"
#include "engine/web_view.h"
#include "framework/util.h"

namespace payment {

std::string WebPayUtil::GetParameterUrl(const std::string& url, const std::string& paraName) {
  // \w of the pattern is ASCII here: the names are ASCII query names.
  static const std::regex pattern(R"((^|&)?(\w+)=([^&]+)(&|$)?)");
  // The leading separator is optional, so a name right after "?" is found too; a pair with an
  // empty value never matches and reads as absent.
  for (auto it = std::sregex_iterator(url.begin(), url.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[2].str() == paraName) return (*it)[3].str();
  }
  return "";
}

std::optional<std::string> WebPayUtil::GetUrlHost(const std::string& url) {
  // scheme "://" [userinfo "@"] host [":" port] [path...]
  static const std::regex address(
      R"(^([A-Za-z][A-Za-z0-9+.-]*)://(?:[^/?#@]*@)?(\[[0-9A-Fa-f:.]+\]|[^/?#:\[\]]+)(?::(\d*))?([/?#].*)?$)");
  std::smatch m;
  if (url.empty() || !std::regex_match(url, m, address)) return std::nullopt;
  return m[2].str();
}

std::optional<std::string> WebPayUtil::GetParameterTssUrl(const std::string& url) {
  if (url.empty()) return std::nullopt;
  std::string host = GetParameterUrl(url, "host");
  // A missing parameter gives an empty string, not nullopt.
  if (host.empty()) return host;
  const auto unescaped = engine::WebView::UrlDecode(host);
  if (!unescaped) {
    Master::Util::LogError("WebPayUtil", std::string("解析url参数错误"),
                           std::string("broken escape"));
    return std::nullopt;
  }
  host = *unescaped;
  for (size_t at; (at = host.find("https://")) != std::string::npos;) host.erase(at, 8);
  return host;
}

std::string WebPayUtil::NumberToString(double v) {
  return Master::Util::NumberToString(v + 0.00000001, 2, true);
}

std::string WebPayUtil::UrlEscape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned, since a negative char would index outside kHex; a space (0x20) becomes "%20".
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool WebPayUtil::IsSecretParameter(const std::string& name) {
  return Net::NetEnvelope::IsSecretUrlParameter(name);
}

std::string WebPayUtil::MaskUrlForLog(const std::string& url) {
  return Net::NetEnvelope::MaskUrlForLog(url);
}

std::string WebPayUtil::DecimalText(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  // to_chars ignores the locale, so the decimal separator is always a dot.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace payment
