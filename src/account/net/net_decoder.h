#pragma once
// Reading answers: the response records of the account and payment calls (plain or
// AES-encrypted payloads) and the API answer of the signed form, whose payload is always
// encrypted. Decoders never raise: what cannot be read is logged and left empty.
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "account/net/aes_helper.h"
#include "account/net/envelope.h"
#include "account/net/net_log.h"
#include "account/net/net_response.h"
#include "account/net/net_settings.h"

namespace Net {

class NetDecoder {
 public:
  // Which layer reads: the account decoder tries plain JSON before decrypting; the payment
  // decoder always decrypts.
  enum class Kind { Account, Payment };

  template <class T>
  static std::optional<T> ParseAs(const std::string& text) {
    const Json j = Json::parse(text);
    return j.get<T>();
  }

  // Covert of NetClient: JSON text into T (raises on bad text).
  template <class T>
  static T Covert(const std::string& response) {
    return Json::parse(response).get<T>();
  }

  template <class T>
  static std::optional<T> DecryptData(const Json& resultData, Kind kind, const std::string& prefix) {
    if (resultData.is_null()) return std::nullopt;
    if (resultData.is_string()) {
      const std::string s = resultData.get<std::string>();
      if (kind == Kind::Account) {
        if (s.empty()) return std::nullopt;
        try {
          return ParseAs<T>(s);
        } catch (const std::exception& e) {
          NetLog::Error(std::string(e.what()));
        }
      }
      try {
        return ParseAs<T>(AESHelper::Decrypt(s, NetSettings::Current().aesInitVector));
      } catch (const std::exception& e) {
        LogDecryptFailure<T>(prefix, s, e.what());
      }
      if constexpr (std::is_same_v<T, std::string>) {
        return s;
      } else {
        return std::nullopt;
      }
    }
    if (resultData.is_object()) {
      try {
        return resultData.get<T>();
      } catch (const std::exception& e) {
        LogDecryptFailure<T>(prefix, resultData.dump(), e.what());
        return std::nullopt;
      }
    }
    throw std::runtime_error("the payload is neither text nor an object");
  }

  // Reads the answer bytes (nullopt: nothing came back) into a response record.
  template <class Record, class T>
  static Record ByteToResponseData(const std::optional<std::string>& rawData, Kind kind) {
    Record result;
    if (!rawData) return result;
    try {
      const Json j = Json::parse(*rawData);
      if (!j.is_object()) throw std::runtime_error("the answer is not a JSON object");
      Record parsed;
      parsed.data = j.value("data", Json(nullptr));
      ReadMember(j, "code", parsed.code, parsed.code);
      ReadMember(j, "description", parsed.description, parsed.description);
      ReadMember(j, "message", parsed.message, parsed.message);
      ReadMember(j, "timestamp", parsed.timestamp, parsed.timestamp);
      if constexpr (requires { parsed.goldCoin; }) ReadMember(j, "goldCoin", parsed.goldCoin, parsed.goldCoin);
      result = std::move(parsed);
    } catch (const std::exception& e) {
      NetLog::Error(std::string("answer does not read: ") + e.what());
      return Record{};
    }
    try {
      if constexpr (std::is_same_v<T, bool>) {
        if (kind == Kind::Account && result.data.is_boolean()) {
          result.dataObject = result.data.template get<bool>();
          return result;
        }
      }
      result.dataObject = DecryptData<T>(result.data, kind, kind == Kind::Account ? "LoginNetManager" : "WebPayManager");
    } catch (const std::exception& e) {
      NetLog::Error(std::string("answer payload does not decode: ") + e.what());
      result.dataObject.reset();
    }
    return result;
  }

  template <class T>
  static LoginNetResponseData<T> AccountAnswer(const std::optional<std::string>& rawData) {
    return ByteToResponseData<LoginNetResponseData<T>, T>(rawData, Kind::Account);
  }
  template <class T>
  static NetResponseData<T> PaymentAnswer(const std::optional<std::string>& rawData) {
    return ByteToResponseData<NetResponseData<T>, T>(rawData, Kind::Payment);
  }

  // The API answer of a signed form post: (success, payload or a new empty T).
  template <class T>
  static std::pair<bool, T> ReadApiAnswer(const std::string& url, const std::string& text) {
    if (text.empty()) {
      NetLog::Info("NetClient--- 收到接口:" + url + " \n 返回数据为空");
      return {false, T{}};
    }
    try {
      const ApiResp resp = Json::parse(text).get<ApiResp>();
      if (resp.code == kCodeSuccess) {
        const std::string plain = AESHelper::Decrypt(resp.data, NetSettings::Current().aesInitVector);
        // A link answer carries the payment page's key, in a member and in the address.
        NetLog::Info("NetClient--- 收到接口:" + url + " \n 收到数据:" +
                     NetEnvelope::MaskUrlForLog(NetEnvelope::MaskForLog(plain, {"token", "ks"})));
        return {true, Covert<T>(plain)};
      }
      NetLog::Info("NetClient--- 收到接口:" + url + " \n 错误码:" + std::to_string(resp.code) +
                   ", 错误信息:" + resp.description + ", " + resp.message);
    } catch (const std::exception& e) {
      NetLog::Error("NetClient--- 收到接口:" + url + " \n " + e.what());
    }
    return {false, T{}};
  }

 private:
  template <class T>
  static void LogDecryptFailure(const std::string& prefix, const std::string& data, const char* what) {
    if (!NetLog::IsDebug()) return;
    NetLog::Debug(prefix + "->数据解密失败, 类型:" + typeid(T).name() + " \n" + "--->>>> 数据:" + data + " \n" +
                  "--->>>>> Exception:" + what);
  }
};

}  // namespace Net
