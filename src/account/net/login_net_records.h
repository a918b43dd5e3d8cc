/*
 * Plain data carriers for the account calls, with the NET_RECORD lists at the end naming the
 * fields that take part in JSON. A request record is filled by the caller;
 * NetEnvelope::RequestDataToJson then overwrites its basic just before serialising it, so a value
 * set there earlier is lost. NetDecoder reads the payload of an answer into the matching record. A
 * field added to a struct must be added to its list as well.
 */
#pragma once
// The account service's request and answer records. JSON names equal the field names;
// every request record ends with "basic".
#include <cstdint>
#include <map>
#include <string>

#include "account/net/net_json.h"

namespace Net {

struct LoginNetRequestDataBase {
  // Starts as an empty object rather than null, so a record whose basic was not filled still holds
  // {}.
  Json basic = Json::object();
};

struct LoginNetSendRegister : LoginNetRequestDataBase {
  std::string email;
  std::string password;
  std::string liveReq;
  std::string zipCode;
};

struct LoginNetSendLogin : LoginNetRequestDataBase {
  std::string email;
  std::string password;
  std::string liveReq;
};

struct LoginNetSendVistorLogin : LoginNetRequestDataBase {
  std::string uuid;
  std::string userId;
  std::string timeZone;
};

struct LoginNetSendGetSecureCode : LoginNetRequestDataBase {
  std::string email;
  std::string audit_name;
};

// MaskRequestForLog finds captcha and newPassword by these names; after a rename here their values
// would show up in masked text.
struct LoginNetSendResetPwd : LoginNetRequestDataBase {
  std::string captcha;
  std::string email;
  std::string newPassword;
};

struct LoginNetGetGetCoin : LoginNetRequestDataBase {
  int64_t goldCoin = 0;
  std::string userId;
};

struct LoginNetBackRegister {
  std::string country;
  std::string email;
  std::string firstName;
  int32_t firstRegisterType = 0;
  std::string iconUrl;
  std::string id;
  std::string lastLoginTime;
  std::string lastLogoutTime;
  std::string lastName;
  std::string mobile;
  // The field name is also the JSON name, so changing its spelling changes which member is read.
  std::string regieterTime;
  std::map<std::string, std::string> resultMap;
  int32_t role = 0;
  std::string sourceChannel;
  int32_t status = 0;
  std::string timeZone;
  std::string uuid;
};

// Adds no field but is a type of its own with its own list below, so a field added to
// LoginNetBackRegister has to go into both lists.
struct LoginNetBackResetPwd : LoginNetBackRegister {};

// Here userId is a number and goldCoin has 32 bits; in the coin records userId is text and
// goldCoin has 64.
struct LoginNetBackData {
  int32_t goldCoin = 0;
  int32_t userId = 0;
};

struct LoginNetBackLogin {
  int32_t expireTime = 0;
  std::string id;
  std::string liveUserId;
  std::map<std::string, std::string> resultMap;
  // MaskAnswerForLog hides this value by its member name.
  std::string token;
  std::string uuid;
  LoginNetBackData data;
};

struct LoginNetBackVisitorLogin {
  std::string id;
  std::string token;
};

struct LoginNetBackRefreshToken : LoginNetRequestDataBase {
  int32_t expireTime = 0;
  std::string token;
};

// For calls whose answer has no payload fields to read, such as SendGetSecureCode.
struct LoginEmpty {};

// The answer of a coin call.
struct LoginNetBackCoin {
  int64_t goldCoin = 0;
  std::string userId;
};

// Lists of derived records name the inherited fields again, with basic last.
NET_RECORD(LoginNetRequestDataBase, basic)
NET_RECORD(LoginNetSendRegister, email, password, liveReq, zipCode, basic)
NET_RECORD(LoginNetSendLogin, email, password, liveReq, basic)
NET_RECORD(LoginNetSendVistorLogin, uuid, userId, timeZone, basic)
NET_RECORD(LoginNetSendGetSecureCode, email, audit_name, basic)
NET_RECORD(LoginNetSendResetPwd, captcha, email, newPassword, basic)
NET_RECORD(LoginNetGetGetCoin, goldCoin, userId, basic)
NET_RECORD(LoginNetBackRegister, country, email, firstName, firstRegisterType, iconUrl, id, lastLoginTime,
           lastLogoutTime, lastName, mobile, regieterTime, resultMap, role, sourceChannel, status, timeZone, uuid)
NET_RECORD(LoginNetBackResetPwd, country, email, firstName, firstRegisterType, iconUrl, id, lastLoginTime,
           lastLogoutTime, lastName, mobile, regieterTime, resultMap, role, sourceChannel, status, timeZone, uuid)
NET_RECORD(LoginNetBackData, goldCoin, userId)
NET_RECORD(LoginNetBackLogin, expireTime, id, liveUserId, resultMap, token, uuid, data)
NET_RECORD(LoginNetBackVisitorLogin, id, token)
NET_RECORD(LoginNetBackRefreshToken, expireTime, token, basic)
NET_RECORD(LoginNetBackCoin, goldCoin, userId)
NET_EMPTY_RECORD(LoginEmpty)

}  // namespace Net
