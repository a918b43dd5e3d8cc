// The account service's request reader: AccountService::Handle on a store in SQLite (in a
// private temporary folder) with its own key set and a clock that stands still. An input is
//   PATH\nHEADER: VALUE\n...\n\nBODY
// sent as it is; with a first line of "!signed PATH" the body is taken as the parameters and
// sent as a correctly signed form envelope (fresh IV, the service's RSA key), so the fuzzer
// reaches the calls behind the signature check too. Every answer is a JSON record; the service
// never raises.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "account/net/envelope.h"
#include "account/net/net_json.h"
#include "account/net/rsa_helper.h"
#include "engine/log.h"
#include "service/account_service.h"
#include "service/account_store.h"
#include "service/outbox.h"
#include "service/service_clock.h"
#include "service/sql_db.h"

namespace {

constexpr int64_t kFuzzNowMs = 1798000000000;

struct ServiceRig {
  std::filesystem::path dir;
  service::ServiceKeys keys;
  std::unique_ptr<service::AccountService> service;
  int uses = 0;

  ServiceRig() {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("bw-fuzz-service-" + std::to_string(::getpid()));
    const auto pair = Net::RSAHelper::Generate(512);
    keys.shared.signKey = "F0zz-s1gn!key#9";
    keys.shared.publicKeyRsaXml = pair.publicKeyXml;
    keys.shared.aesKey = "AesKeyForFuzz001";
    keys.shared.aesInitVector = "AnswerIvForFuzz1";
    keys.privateKeyPem = pair.privateKeyPem;
    Fresh();
  }
  // A fresh store every 2,000 inputs, so the tables stay small and runs repeat.
  void Fresh() {
    service.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    auto db = service::OpenSqliteDb((dir / "accounts.sqlite").string());
    // The cheapest argon2id: the fuzzer looks at the reading, not at the hash.
    service::PasswordHasher hasher(service::Argon2Params{1, 8, 1});
    service = std::make_unique<service::AccountService>(
        std::make_unique<service::AccountStore>(std::move(db)), std::make_shared<service::Outbox>(dir / "outbox"), keys,
        std::make_shared<service::ManualServiceClock>(kFuzzNowMs), service::ServiceLimits{}, hasher);
    service->SetLog([](const std::string&) {});
    uses = 0;
  }
};

ServiceRig& Rig() {
  static ServiceRig rig;
  return rig;
}

std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Debug::SetEchoToStderr(false);
  ServiceRig& rig = Rig();
  if (++rig.uses > 2000) rig.Fresh();
  const std::string text(reinterpret_cast<const char*>(data), size);
  service::ServiceRequest request;
  request.remoteAddr = "127.0.0.1";
  size_t at = text.find('\n');
  std::string first = text.substr(0, at);
  size_t pos = at == std::string::npos ? text.size() : at + 1;
  bool sign = false;
  if (first.rfind("!signed ", 0) == 0) {
    sign = true;
    first = first.substr(8);
  }
  request.path = first;
  while (pos < text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) break;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    request.headers[LowerAscii(line.substr(0, colon))] = value;
  }
  request.body = pos < text.size() ? text.substr(pos) : std::string();
  if (sign) {
    const Net::Json params = Net::Json::parse(request.body, nullptr, false);
    if (params.is_discarded() || !params.is_object()) return 0;
    const Net::SignedForm form =
        Net::NetEnvelope::BuildSignedForm(params, rig.keys.shared, [] { return kFuzzNowMs; });
    request.body = form.body;
    for (const auto& [name, value] : form.headers) request.headers[LowerAscii(name)] = value;
  }
  const service::ServiceReply reply = rig.service->Handle(request);
  const Net::Json record = Net::Json::parse(reply.body, nullptr, false);
  if (record.is_discarded() || !record.is_object() || !record.contains("code")) __builtin_trap();
  return 0;
}
