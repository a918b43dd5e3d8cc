#pragma once
// Mail the service would send. There is no mail server here, so each message becomes one
// file in the outbox folder (readable by the user only), where tests and a developer read
// it. A message holds the recipient, a subject and the text; codes appear only in the text.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace service {

struct OutboxMail {
  std::string to;
  std::string subject;
  std::string text;
  std::filesystem::path file;
};

class Outbox {
 public:
  explicit Outbox(std::filesystem::path dir);
  const std::filesystem::path& Dir() const { return dir_; }
  // Writes the message atomically (a temporary file renamed into place).
  void Send(const std::string& to, const std::string& subject, const std::string& text, int64_t nowMs);
  // Every message in the folder, oldest first.
  std::vector<OutboxMail> Read() const;

 private:
  std::filesystem::path dir_;
  std::mutex mutex_;
  int64_t counter_ = 0;
};

}  // namespace service
