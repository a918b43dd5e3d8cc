/*
 * Builds the signed request envelopes and the request headers, and masks secrets in text meant for
 * the log. Both signed builders serialise the parameters, encrypt them under a fresh IV, wrap that
 * IV with RSA and sign the ciphertext together with a timestamp; they differ in the body, JSON or
 * a form. RequestHeaders turns an EncryptionData into headers, while BuildSignedForm fills in its
 * own.
 */
#include "account/net/envelope.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <regex>
#include <string_view>

#include "account/net/aes_helper.h"
#include "account/net/md5_helper.h"
#include "account/net/rsa_helper.h"

namespace Net {

int64_t NetEnvelope::LocalTimeStampMill() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The digest covers exact characters, so enc and stamp must be the very strings that are sent.
std::string NetEnvelope::Sign(const std::string& signKey, const std::string& enc, const std::string& stamp) {
  return MD5Helper::CreateMD5(signKey + enc + signKey + stamp + signKey);
}

EncryptionData NetEnvelope::RequestDataToJson(Json dict, const Json& basicDict, const NetSettings& settings,
                                              const Clock& clock) {
  // Anything but an object is replaced by an empty one, dropping what it held, because the step
  // below adds a named member. A "basic" already in the dictionary wins over basicDict.
  if (!dict.is_object()) dict = Json::object();
  if (!dict.contains("basic")) dict["basic"] = basicDict;
  const std::string iv = AESHelper::GenerateIV(16);
  const std::string enc = AESHelper::Encrypt(dict.dump(), settings.aesKey, iv);
  const std::string rsa = RSAHelper::Encrypt(iv, settings.publicKeyRsaXml);
  // This reading is the one that is signed and returned as strStamp; the timestamp in the shell
  // may be slightly later.
  const std::string stamp = std::to_string(clock());
  const std::string sign = Sign(settings.signKey, enc, stamp);
  RequestData shell;
  shell.request_data = enc;
  shell.timestamp = clock();  // read again, as the shell is filled
  return EncryptionData{Json(shell).dump(), rsa, sign, stamp};
}

SignedForm NetEnvelope::BuildSignedForm(const Json& parameter, const NetSettings& settings, const Clock& clock) {
  SignedForm form;
  form.json = parameter.dump();
  const std::string iv = AESHelper::GenerateIV(16);
  form.enc = AESHelper::Encrypt(form.json, settings.aesKey, iv);
  form.rsa = RSAHelper::Encrypt(iv, settings.publicKeyRsaXml);
  form.ts = std::to_string(clock());
  form.sign = Sign(settings.signKey, form.enc, form.ts);
  // Base64 can contain '+', '/' and '=', which have their own meaning in a form body, so the
  // ciphertext is escaped here. The signature covers the unescaped text.
  form.body = "request_data=" + FormEncode(form.enc);
  form.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                  {"s-encode-v1", kEnvelopeVersion},
                  {"s-encode-rsa", form.rsa},
                  {"s-encode-sign", form.sign},
                  {"s-encode-timestamp", form.ts},
                  {"REQ_POST_ID", "0"}};
  return form;
}

Headers NetEnvelope::RequestHeaders(const EncryptionData& data, LoginNetType type, const std::string& loginToken) {
  Headers h{{"Content-Type", "application/json"}};
  // An empty rsaEncKey marks a plain envelope, which gets no s-encode headers.
  if (!data.rsaEncKey.empty()) {
    h.emplace_back("s-encode-v1", kEnvelopeVersion);
    h.emplace_back("s-encode-rsa", data.rsaEncKey);
    h.emplace_back("s-encode-sign", data.sign);
    h.emplace_back("s-encode-timestamp", data.strStamp);
  }
  if (LoginNetTypeCarriesToken(type)) h.emplace_back("Authorization", loginToken);
  return h;
}

// Works by pattern, not by parsing, so text that is not valid JSON passes through too. With
// "token" listed, "token":null becomes "token":"***". Names go into the pattern as they are, so
// they must hold no regex characters; the quotes around them keep "password" from matching inside
// "newPassword".
std::string NetEnvelope::MaskForLog(const std::string& text, const std::vector<std::string>& members) {
  std::string out = text;
  for (const auto& name : members) {
    // A string value (with its escapes) or any bare value up to the next separator.
    const std::regex member("(\"" + name + "\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\]\\s]+)");
    out = std::regex_replace(out, member, "$1\"***\"");
  }
  return out;
}

std::string NetEnvelope::MaskRequestForLog(const std::string& text) {
  return MaskForLog(text, {"password", "newPassword", "captcha"});
}

std::string NetEnvelope::MaskAnswerForLog(const std::string& text) { return MaskForLog(text, {"token"}); }

// MaskUrlForLog's pattern repeats these four names, so a new one belongs in both places.
bool NetEnvelope::IsSecretUrlParameter(const std::string& name) {
  for (const std::string_view secret : {"ee", "token", "access_token", "ks"}) {
    if (name.size() == secret.size() &&
        std::equal(name.begin(), name.end(), secret.begin(), [](char a, char b) {
          // Only the given name is lowered; entries in the list must already be lower case.
          return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
      return true;
  }
  return false;
}

std::string NetEnvelope::MaskUrlForLog(const std::string& text) {
  // A value ends where the pair ends, or where the address ends inside a longer text (a
  // quote or a space: an address carries neither unescaped).
  static const std::regex secretPair("(^|[?&#;])(ee|token|access_token|ks)=[^&#;\"\\s]*",
                                     std::regex::ECMAScript | std::regex::icase);
  // "?id=7&KS=abc#x" becomes "?id=7&KS=***#x": the separator and the name are put back as written.
  return std::regex_replace(text, secretPair, "$1$2=***");
}

std::string NetEnvelope::FormEncode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 below. '/' is 0x2F and
  // becomes "%2F".
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '*') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

}  // namespace Net
