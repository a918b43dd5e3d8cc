/*
 * Encrypts a remembered password with AES-256-GCM into text that can be stored, and opens that
 * text again. Protect prefers a key held in the desktop's Secret Service and falls back to a key
 * file, creating either on first use. The prefix of the stored text, "s1:" or "f1:", names the key
 * that sealed it, and Unprotect tries that key alone. Looked-up keys and settings live in one
 * shared state without a lock, so calls must not overlap between threads.
 */
#include "account/password_vault.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "account/net/base64.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace UserLogin {

namespace {

using VaultKey = std::array<unsigned char, 32>;
constexpr size_t kVaultNonce = 12;
constexpr size_t kVaultTag = 16;

// The two looked flags separate "tried and found nothing" from "not tried yet", which an empty
// optional alone cannot tell. secretKey and fileKey are independent caches, and both may be
// filled.
struct VaultState {
  bool looked = false;
  std::optional<VaultKey> secretKey;
  std::optional<VaultKey> fileKey;
  bool fileLooked = false;
  bool useSecretService = true;
  std::filesystem::path keyFile;
};

VaultState& Vault() {
  static VaultState state;
  return state;
}

const SecretSchema* VaultSchema() {
  static const SecretSchema schema = {
      "org.bramblewatch.AccountKey",
      SECRET_SCHEMA_NONE,
      {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// The text must decode to exactly 32 bytes, the AES-256 key size; another length or undecodable
// text gives nullopt rather than a padded or cut key.
std::optional<VaultKey> KeyFromText(const std::string& text) {
  try {
    const std::string bytes = Net::Base64Decode(text);
    if (bytes.size() != 32) return std::nullopt;
    VaultKey key;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<VaultKey> FreshKey() {
  VaultKey key;
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
  return key;
}

// The Secret Service key, made and stored there on first use. Only tried with a session bus:
// without one libsecret would try to start a bus of its own.
std::optional<VaultKey> SecretServiceKey() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return std::nullopt;
  GError* error = nullptr;
  // A null result without an error means that no such item exists yet, which leads to making a key
  // below; an error ends the attempt instead.
  gchar* found = secret_password_lookup_sync(VaultSchema(), nullptr, &error, "purpose", "remembered-password", nullptr);
  if (error) {
    engine::Debug::LogWarning(std::string("account key: the Secret Service is not usable (") + error->message +
                              "); using the key file");
    g_error_free(error);
    return std::nullopt;
  }
  if (found) {
    auto key = KeyFromText(found);
    secret_password_free(found);
    // Text that is not a key falls through to a fresh one. It is stored under the same attribute,
    // so it replaces the unusable item.
    if (key) return key;
  }
  auto key = FreshKey();
  if (!key) return std::nullopt;
  const std::string text = Net::Base64Encode(std::string_view(reinterpret_cast<const char*>(key->data()), key->size()));
  const gboolean stored = secret_password_store_sync(VaultSchema(), SECRET_COLLECTION_DEFAULT,
                                                     "Bramblewatch remembered password key", text.c_str(), nullptr,
                                                     &error, "purpose", "remembered-password", nullptr);
  if (error) {
    engine::Debug::LogWarning(std::string("account key: the Secret Service refused the key (") + error->message +
                              "); using the key file");
    g_error_free(error);
    return std::nullopt;
  }
  // A key that was not stored is not handed out: a password sealed with it could not be opened
  // after a restart.
  return stored ? key : std::nullopt;
}

// Reads to the end of the file, since one read may return fewer bytes than asked for. On false,
// out may hold part of the content.
bool ReadAll(int fd, std::string& out) {
  char buf[256];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

// The key file: created with mode 0600 (never wider, whatever the umask), and refused when
// someone else can read it.
std::optional<VaultKey> FileKey(bool create) {
  const std::filesystem::path path = PasswordVault::KeyFilePath();
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    std::string text;
    // The checks use the open descriptor, so they apply to the very file that is then read. Any
    // group or other permission bit refuses it: 0640 & 077 leaves 040, while 0600 leaves 0. The
    // owner must be the effective user.
    const bool ok = fstat(fd, &st) == 0 && (st.st_mode & 077) == 0 && st.st_uid == geteuid() && ReadAll(fd, text);
    close(fd);
    if (!ok) {
      engine::Debug::LogError("account key: " + path.string() + " is readable by others or unreadable; not used");
      return std::nullopt;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    auto key = KeyFromText(text);
    if (!key) engine::Debug::LogError("account key: " + path.string() + " is not a key file; not used");
    return key;
  }
  if (!create) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  auto key = FreshKey();
  if (!key) return std::nullopt;
  // The open above can also fail for a file that exists. O_EXCL makes this one fail then too, so
  // an existing key is not overwritten.
  fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Debug::LogError("account key: cannot create " + path.string());
    return std::nullopt;
  }
  // The umask can only remove bits from the mode given to open; this sets exactly 0600 again.
  fchmod(fd, 0600);
  const std::string text =
      Net::Base64Encode(std::string_view(reinterpret_cast<const char*>(key->data()), key->size())) + "\n";
  // The key counts only once it is fully written and synced, so that no password is sealed with a
  // key that a crash could lose. After a failure the file is removed, because a partial one would
  // block the next O_EXCL creation.
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  close(fd);
  if (!ok) {
    std::filesystem::remove(path, ec);
    return std::nullopt;
  }
  return key;
}

// The flag is set before the attempt, so a failed lookup is not repeated on each call; Reset or
// SetUseSecretService allows another try.
void LookUpKeys() {
  VaultState& v = Vault();
  if (v.looked) return;
  v.looked = true;
  if (v.useSecretService) v.secretKey = SecretServiceKey();
}

// A miss is remembered for calls that only read, but a call with create tries again. The pointer
// leads into the shared state and is valid until fileKey is reset or replaced.
const VaultKey* FileKeyCached(bool create) {
  VaultState& v = Vault();
  if (!v.fileKey && (!v.fileLooked || create)) {
    v.fileKey = FileKey(create);
    v.fileLooked = true;
  }
  return v.fileKey ? &*v.fileKey : nullptr;
}

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The result is Base64 of nonce, ciphertext and tag in that order. GCM keeps the length of the
// text, so an 8-byte password gives 12 + 8 + 16 = 36 bytes, or 48 characters. The nonce is drawn
// anew for each call, because GCM must not use one twice with the same key.
std::optional<std::string> Seal(const VaultKey& key, const std::string& plain) {
  unsigned char nonce[kVaultNonce];
  if (RAND_bytes(nonce, sizeof nonce) != 1) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return std::nullopt;
  std::string out(reinterpret_cast<const char*>(nonce), kVaultNonce);
  out.resize(kVaultNonce + plain.size() + kVaultTag);
  auto* cipher = reinterpret_cast<unsigned char*>(out.data()) + kVaultNonce;
  int len = 0;
  if (EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1)
    return std::nullopt;
  int fin = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), cipher + len, &fin) != 1) return std::nullopt;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kVaultTag, cipher + plain.size()) != 1) return std::nullopt;
  return Net::Base64Encode(out);
}

std::optional<std::string> Open(const VaultKey& key, const std::string& text) {
  std::string raw;
  try {
    raw = Net::Base64Decode(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // At least 28 bytes are needed for nonce and tag, which also keeps the subtraction below from
  // wrapping. From 36 bytes, 8 remain as ciphertext.
  if (raw.size() < kVaultNonce + kVaultTag) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  const size_t cipherLen = raw.size() - kVaultNonce - kVaultTag;
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes) != 1) return std::nullopt;
  std::string plain(cipherLen, '\0');
  int len = 0;
  if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, bytes + kVaultNonce,
                        static_cast<int>(cipherLen)) != 1)
    return std::nullopt;
  std::array<unsigned char, kVaultTag> tag;
  std::copy(bytes + kVaultNonce + cipherLen, bytes + raw.size(), tag.begin());
  // The tag has to be set before the final call, which compares it. Until that succeeds the
  // decrypted bytes are unverified, so a wrong key or altered text returns nullopt and not plain.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kVaultTag, tag.data()) != 1) return std::nullopt;
  int fin = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) != 1)
    return std::nullopt;
  return plain;
}

}  // namespace

// An empty result means that nothing is to be remembered, either because the password was empty or
// because no key could seal it. A failure with the Secret Service key still leaves the key file to
// try.
std::string PasswordVault::Protect(const std::string& password) {
  if (password.empty()) return "";
  LookUpKeys();
  const VaultState& v = Vault();
  if (v.secretKey) {
    if (auto sealed = Seal(*v.secretKey, password)) return "s1:" + *sealed;
  }
  if (const VaultKey* key = FileKeyCached(true)) {
    if (auto sealed = Seal(*key, password)) return "f1:" + *sealed;
  }
  engine::Debug::LogError("account: no key to protect the password with; it is not remembered");
  return "";
}

std::optional<std::string> PasswordVault::Unprotect(const std::string& stored) {
  if (stored.size() < 3) return std::nullopt;
  const std::string kind = stored.substr(0, 3);
  const std::string body = stored.substr(3);
  if (kind == "s1:") {
    LookUpKeys();
    const VaultState& v = Vault();
    return v.secretKey ? Open(*v.secretKey, body) : std::nullopt;
  }
  if (kind == "f1:") {
    // Reading must not create a key file: a new key could not open text that was sealed earlier.
    const VaultKey* key = FileKeyCached(false);
    return key ? Open(*key, body) : std::nullopt;
  }
  return std::nullopt;
}

// Asking for the source can itself create and store a key, as Protect would; the key file is only
// tried when the Secret Service gives none.
PasswordVault::KeySource PasswordVault::Source() {
  LookUpKeys();
  if (Vault().secretKey) return KeySource::SecretService;
  return FileKeyCached(true) ? KeySource::KeyFile : KeySource::None;
}

std::filesystem::path PasswordVault::KeyFilePath() {
  const VaultState& v = Vault();
  return v.keyFile.empty() ? engine::UserDataDir() / "account_key.bin" : v.keyFile;
}

// The cached key belongs to the old path, so it is dropped along with the flag, and the next use
// reads the new file.
void PasswordVault::SetKeyFilePath(const std::filesystem::path& path) {
  Vault().keyFile = path;
  Vault().fileKey.reset();
  Vault().fileLooked = false;
}

// Clears the lookup as well, so that the switch takes effect on the next call even after an
// earlier success or failure.
void PasswordVault::SetUseSecretService(bool use) {
  Vault().useSecretService = use;
  Vault().looked = false;
  Vault().secretKey.reset();
}

// Forgets the cached keys only. The path, the switch and the stored keys stay, so the next call
// looks them up again as a new process would.
void PasswordVault::Reset() {
  VaultState& v = Vault();
  v.looked = false;
  v.secretKey.reset();
  v.fileKey.reset();
  v.fileLooked = false;
}

}  // namespace UserLogin
