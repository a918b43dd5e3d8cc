#pragma once
// WebPayUtil: small text helpers of the payment layer: reading a parameter out of a page
// address, the host of an address, and price texts.
#include <optional>
#include <string>

namespace payment {

class WebPayUtil {
 public:
  WebPayUtil() = delete;

  // The value of the first "name=value" pair of `url` whose name is exactly paraName (the
  // pattern "(^|&)?(\w+)=([^&]+)(&|$)?"); "" when there is none.
  static std::string GetParameterUrl(const std::string& url, const std::string& paraName);
  // The host part of `url` as a parsed address; nothing for an empty or unparsable text.
  static std::optional<std::string> GetUrlHost(const std::string& url);
  // The "host" parameter of `url`, URL-unescaped and with every "https://" removed; nothing
  // for an empty url or a broken escape (logged as "解析url参数错误").
  static std::optional<std::string> GetParameterTssUrl(const std::string& url);
  // v + 0.00000001 with at most 2 decimals, trailing zeros trimmed (the framework's number text).
  static std::string NumberToString(double v);

  // Percent-escapes everything but the unreserved characters (A-Z a-z 0-9 - _ . ~), UTF-8
  // byte by byte, as a query value needs.
  static std::string UrlEscape(const std::string& text);
  // A query parameter that carries a secret: the login token ("ee", "token",
  // "access_token") or a payment page's key ("ks"); names compared without regard to case.
  // (The envelope code's rule, Net::NetEnvelope::IsSecretUrlParameter, shared by both.)
  static bool IsSecretParameter(const std::string& name);
  // A page address for the log: the values of its secret parameters (query or fragment)
  // become "***", the rest stays as it is (Net::NetEnvelope::MaskUrlForLog).
  static std::string MaskUrlForLog(const std::string& url);

  // The shortest decimal text that reads back as v (1.99 -> "1.99", 199 -> "199").
  static std::string DecimalText(double v);
};

}  // namespace payment
