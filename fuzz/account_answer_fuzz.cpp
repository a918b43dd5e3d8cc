// The account client's answer decoders: the response records of the account and payment calls
// (ByteToResponseData, DecryptData), the API answer of a signed form (ReadApiAnswer, Covert).
// The first byte picks the decoder and the record; with its top bit set the rest is taken as
// the plain payload and sent encrypted with the shared key, so the fuzzer gets past the AES
// step to the record readers as well. Decoders never raise; Covert raises only JSON errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "account/net/aes_helper.h"
#include "account/net/login_net_records.h"
#include "account/net/net_decoder.h"
#include "account/net/net_log.h"
#include "account/net/net_settings.h"

namespace {

void UseFuzzKeys() {
  static const bool set = [] {
    Net::NetSettings s;
    s.signKey = "F0zz-s1gn!key#9";
    s.aesKey = "AesKeyForFuzz001";
    s.aesInitVector = "AnswerIvForFuzz1";
    Net::NetSettings::SetCurrent(s);
    // Every line is built (the debug lines too) and dropped.
    Net::NetLog::SetSink([](Net::NetLogLevel, std::string_view) {});
    Net::NetLog::SetDebug(true);
    return true;
  }();
  (void)set;
}

template <class T>
void DecodeAll(const std::string& text) {
  (void)Net::NetDecoder::AccountAnswer<T>(text);
  (void)Net::NetDecoder::PaymentAnswer<T>(text);
  (void)Net::NetDecoder::ReadApiAnswer<T>("/fuzz", text);
  try {
    (void)Net::NetDecoder::Covert<T>(text);
  } catch (const nlohmann::json::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  UseFuzzKeys();
  const uint8_t pick = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (pick & 0x80) {
    // The rest is the payload: wrap it the way the service answers.
    const std::string enc = Net::AESHelper::Encrypt(text, Net::NetSettings::Current().aesInitVector);
    const Net::Json answer{{"code", 200}, {"data", enc}, {"message", ""}, {"description", ""}, {"timestamp", 1}};
    // The decrypted payload also goes to Covert and the record readers as it is.
    DecodeAll<Net::LoginNetBackLogin>(text);
    text = answer.dump();
  }
  switch (pick & 0x07) {
    case 0: DecodeAll<Net::LoginNetBackLogin>(text); break;
    case 1: DecodeAll<Net::LoginNetBackRegister>(text); break;
    case 2: DecodeAll<Net::LoginNetBackVisitorLogin>(text); break;
    case 3: DecodeAll<Net::LoginNetBackRefreshToken>(text); break;
    case 4: DecodeAll<Net::LoginNetBackCoin>(text); break;
    case 5: DecodeAll<std::string>(text); break;
    case 6: DecodeAll<Net::LoginEmpty>(text); break;
    default:
      (void)Net::NetDecoder::AccountAnswer<bool>(text);
      (void)Net::NetDecoder::PaymentAnswer<bool>(text);
      break;
  }
  return 0;
}
