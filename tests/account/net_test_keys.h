#pragma once
// One consistent key set for the envelope tests, made once per test binary.
#include "account/net/net_settings.h"
#include "account/net/rsa_helper.h"

namespace Net {

struct NetTestKeys {
  NetSettings settings;
  std::string privateKeyPem;

  static const NetTestKeys& Get() {
    static const NetTestKeys keys = [] {
      NetTestKeys k;
      const auto pair = RSAHelper::Generate(512);
      k.settings.signKey = "s!gn-K3y_tEst#1";
      k.settings.publicKeyRsaXml = pair.publicKeyXml;
      k.settings.aesKey = "K3yK3yK3yK3yK3y1";
      k.settings.aesInitVector = "IvIvIvIvIvIvIvI1";
      k.privateKeyPem = pair.privateKeyPem;
      NetSettings::SetCurrent(k.settings);
      return k;
    }();
    return keys;
  }
};

}  // namespace Net
