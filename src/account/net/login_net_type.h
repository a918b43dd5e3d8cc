#pragma once
// The account and payment calls and where each is served. The client's URL table puts the
// service's base address in front of these paths; the service routes on them.
#include <string_view>

namespace Net {

enum class LoginNetType {
  Register = 0,
  Login = 1,
  Logout = 2,
  RefreshToken = 3,
  ResetPwd = 4,
  GetSecureCode = 5,
  VistorLogin = 6,
  GetCoin = 7,
  AddCoin = 8,
  GetPayConfig = 9,
  GetPayLink = 10,
};

// The path of a call below the service's base address ("h5_tss_url").
constexpr std::string_view LoginNetPath(LoginNetType type) {
  switch (type) {
    case LoginNetType::Register: return "/hpay/sys/register";
    case LoginNetType::Login: return "/hpay/sys/login";
    case LoginNetType::Logout: return "/hpay/sys/logout";
    case LoginNetType::RefreshToken: return "/hpay/sys/token/refresh";
    case LoginNetType::ResetPwd: return "/hpay/sys/password/reset";
    case LoginNetType::GetSecureCode: return "/hpay/sys/password/find";
    case LoginNetType::VistorLogin: return "/hpay/sys/vistorLogin";
    case LoginNetType::GetCoin: return "/ss-apis/acct/v1.0/extra_user/get_coin";
    case LoginNetType::AddCoin: return "/ss-apis/acct/v1.0/extra_user/add_coin";
    case LoginNetType::GetPayConfig: return "/hpay/config";
    case LoginNetType::GetPayLink: return "/hpay/link";
  }
  return "";
}

// Only the calls that act on a signed-in session carry the login token.
constexpr bool LoginNetTypeCarriesToken(LoginNetType type) {
  return type == LoginNetType::Logout || type == LoginNetType::RefreshToken;
}

}  // namespace Net
