/*
 * Starts a real ServiceServer with a certificate made on the spot and checks that a client can
 * register over HTTPS when it trusts that certificate and fails when it does not. The certificate
 * and key must be on disk before the server is built, and the server must be bound before the
 * clients are made, because the system chooses the port. The server runs on its own thread and is
 * stopped and joined before the folder is removed.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "account/net/login_net_records.h"
#include "service/account_service.h"
#include "service/service_server.h"
#include "service_harness.h"

namespace service {
namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files into dir.
void WriteSelfSignedCertificate(const std::filesystem::path& dir) {
  // The key length goes through variadic arguments and is read there as size_t, so the cast is
  // needed.
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
  // A failed ASSERT leaves just this function; the test that called it goes on.
  ASSERT_NE(key, nullptr);
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from a minute ago until an hour from now. This is real time, as the TLS check does not
  // use the manual clock of the service.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject being the same is what makes the certificate self-signed.
  X509_set_issuer_name(cert, name);
  // Clients compare an IP address with this extension, so the common name alone would not be
  // enough.
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, const_cast<char*>("IP:127.0.0.1"));
  X509_add_ext(cert, san, -1);
  // X509_add_ext stores a copy, so the original has to be freed here.
  X509_EXTENSION_free(san);
  // Signing comes last because the signature covers the fields set above.
  ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
  FILE* c = std::fopen((dir / "server.crt").c_str(), "w");
  PEM_write_X509(c, cert);
  std::fclose(c);
  FILE* k = std::fopen((dir / "server.key").c_str(), "w");
  PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
}

TEST(ServiceServer, ServesHttpsWithAVerifiedCertificate) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char tmpl[] = "/tmp/bw-service-https-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  WriteSelfSignedCertificate(dir);
  ServiceKeys keys;
  {
    // Reuse a harness's key set; its own server stays on plain HTTP.
    ServiceHarness plain("sqlite");
    // Copied out, because the harness is gone at the end of the block.
    keys = plain.Keys();
  }
  auto clock = std::make_shared<ManualServiceClock>(1798000000000);
  AccountService accounts(std::make_unique<AccountStore>(OpenSqliteDb((dir / "a.sqlite").string())),
                          std::make_shared<Outbox>(dir / "outbox"), keys, clock);
  accounts.SetLog([](const std::string&) {});
  // Port 0 lets the system pick a free one; Bind returns the number.
  ServiceServer server(accounts, {"127.0.0.1", 0, (dir / "server.crt").string(), (dir / "server.key").string()});
  ASSERT_TRUE(server.IsHttps());
  const int port = server.Bind();
  ASSERT_GT(port, 0);
  std::thread run([&] { server.Run(); });

  httplib::SSLClient client("127.0.0.1", port);
  // The self-signed certificate acts as its own authority, so the client can verify it.
  client.set_ca_cert_path((dir / "server.crt").c_str());
  client.enable_server_certificate_verification(true);
  Net::LoginNetSendRegister r;
  r.email = "tls@example.org";
  r.password = "garden42";
  // An unsigned request: sign and request_data stay empty, and the timestamp of 0 does not matter.
  const Net::Json shell{{"requestData", Net::Json(r)}, {"request_data", ""}, {"sign", ""}, {"timestamp", 0}};
  auto res = client.Post("/hpay/sys/register", shell.dump(), "application/json");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(Net::Json::parse(res->body)["code"], 200);

  // A client that does not trust the certificate does not get through.
  httplib::SSLClient untrusting("127.0.0.1", port);
  untrusting.enable_server_certificate_verification(true);
  untrusting.set_ca_cert_path((dir / "missing.crt").c_str());
  EXPECT_FALSE(untrusting.Post("/hpay/sys/register", shell.dump(), "application/json"));

  // Stop has to come first, since join waits for Run to return.
  server.Stop();
  run.join();
  std::error_code ec;
  // The error_code form keeps a failed clean-up from throwing.
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace service
