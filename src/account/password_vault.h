#pragma once
// The remembered password in protected form. The stored text is AES-256-GCM ciphertext
// (random nonce, authentication tag) under a 256-bit key that never enters the preference
// store: it comes from the desktop's Secret Service (libsecret) when the session has one,
// else from a key file readable by the user only (0600) in the data directory. The stored
// text names which of the two keys it needs:
//   "s1:" + Base64(nonce | ciphertext | tag)   Secret Service key
//   "f1:" + Base64(nonce | ciphertext | tag)   key file
// Main thread only; the key is looked up once per process and kept in memory.
#include <filesystem>
#include <optional>
#include <string>

namespace UserLogin {

class PasswordVault {
 public:
  enum class KeySource { None, SecretService, KeyFile };

  // The stored form of a password; "" for an empty password or when no key can be had
  // (the password is then not remembered rather than kept in the clear).
  static std::string Protect(const std::string& password);
  // The password of a stored form; nullopt when it is not one of ours, was altered, or its
  // key is gone (another desktop session, a deleted key file).
  static std::optional<std::string> Unprotect(const std::string& stored);

  // Where the key of new stored forms comes from (looked up on first use).
  static KeySource Source();
  // The key file: "account_key.bin" in the user data directory unless set (tests).
  static std::filesystem::path KeyFilePath();
  static void SetKeyFilePath(const std::filesystem::path& path);
  // Tests and headless runs keep to the key file (no D-Bus look-ups).
  static void SetUseSecretService(bool use);
  // Forgets the keys in memory (tests).
  static void Reset();
};

}  // namespace UserLogin
