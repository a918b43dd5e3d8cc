/*
 * Stores each mail as one text file and reads the files back as records. Send writes the headers,
 * a blank line and the text under a temporary name and then renames it, so Read, which takes only
 * .eml files, does not pick up a half-written mail. The time at the front of the name gives Read
 * its order.
 */
#include "service/outbox.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "service/service_crypto.h"

namespace service {

Outbox::Outbox(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::filesystem::create_directories(dir_);
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

void Outbox::Send(const std::string& to, const std::string& subject, const std::string& text, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  char stamp[64];
  // Zero padding lets the names sort as text in time order: 1700000000000 becomes 001700000000000.
  // The counter orders mails sent within one millisecond.
  std::snprintf(stamp, sizeof stamp, "%015lld-%06lld", static_cast<long long>(nowMs),
                static_cast<long long>(++counter_));
  const std::string name = std::string(stamp) + "-" + RandomHex(4) + ".eml";
  const auto tmp = dir_ / ("." + name + ".tmp");
  {
    // The mask is narrowed before the open, so group and others have no access from the moment the
    // file exists.
    const mode_t old = umask(077);
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    umask(old);
    out << "To: " << to << "\nSubject: " << subject << "\n\n" << text << "\n";
    if (!out) throw std::runtime_error("cannot write to the outbox " + dir_.string());
  }
  std::filesystem::rename(tmp, dir_ / name);
}

std::vector<OutboxMail> Outbox::Read() const {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    if (e.is_regular_file() && e.path().extension() == ".eml") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<OutboxMail> mails;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    OutboxMail m;
    m.file = f;
    // The first blank line ends the headers, so later ones stay in the text.
    const size_t split = all.find("\n\n");
    std::istringstream head(all.substr(0, split));
    std::string line;
    while (std::getline(head, line)) {
      if (line.rfind("To: ", 0) == 0) m.to = line.substr(4);
      if (line.rfind("Subject: ", 0) == 0) m.subject = line.substr(9);
    }
    if (split != std::string::npos) m.text = all.substr(split + 2);
    mails.push_back(std::move(m));
  }
  return mails;
}

}  // namespace service
