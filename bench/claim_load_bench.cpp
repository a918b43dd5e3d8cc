// The reward claim under load, against bramble-services as its own process on a SQLite store.
// The store is seeded first through the service's own store code (accounts, login tokens,
// paid orders), then the service is started on it and every claim goes over HTTP/1.1 on
// kept-alive connections:
//   1. peak: each connection sends its next claim as soon as the last one is answered;
//   2. half the peak rate on a fixed schedule (claim i is due at start + i / rate, whether or
//      not the service has kept up), latency counted from the due time, so a stall of the
//      service shows in the percentiles instead of slowing the sender down;
//   3. races: one paid order claimed by 100 connections at once, over and over.
// Each claim of phases 1 and 2 names one fresh paid order. At the end every answer is
// checked against the store: each order credited in exactly one answer, none twice.
//   claim_load_bench SERVICE_BIN [--connections 16] [--threads 2] [--peak-claims 100000]
//                    [--seconds 10] [--accounts 1000] [--races 20]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "account/net/net_json.h"
#include "service/account_store.h"
#include "service/pay_ledger.h"
#include "service/service_crypto.h"
#include "service/sql_db.h"

extern char** environ;

namespace {

using LoadClock = std::chrono::steady_clock;

struct LoadAccount {
  int64_t id = 0;
  std::string token;
};

struct LoadClaim {
  std::string orderId;
  size_t account = 0;
};

struct LoadOptions {
  std::string serviceBin;
  int connections = 16;
  int threads = 2;
  size_t peakClaims = 100000;
  double seconds = 10;
  size_t accounts = 1000;
  int races = 20;
};

// What one phase saw: latencies in microseconds, and the orders its answers credited.
struct LoadResult {
  std::vector<double> latencyUs;
  std::vector<std::string> credited;
  size_t errors = 0;
  double wallSec = 0;
};

std::string ClaimRequest(int port, const LoadAccount& a, const std::string& orderId, bool close = false) {
  const std::string body =
      R"({"requestData":{"rewardOrderIds":[")" + orderId + R"("],"userId":)" + std::to_string(a.id) + "}}";
  return "POST /hpay/reward/claim HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nContent-Type: application/json\r\nAuthorization: " + a.token + (close ? "\r\nConnection: close" : "") +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

int ConnectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  return fd;
}

// One kept-alive client connection with at most one claim in flight.
struct LoadConn {
  int fd = -1;
  std::string out;
  size_t sent = 0;
  std::string in;
  long job = -1;                  // index of the claim in flight, -1 when idle
  LoadClock::time_point startAt;  // when its latency starts (sent, or due)
};

// A complete answer at the front of in: its length, or 0 while it is still arriving.
size_t AnswerLength(const std::string& in, size_t* bodyStart, size_t* bodyLen, bool* closes) {
  const size_t end = in.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  size_t len = 0;
  *closes = false;
  for (size_t pos = 0; pos < end;) {
    const size_t eol = in.find("\r\n", pos);
    const std::string line = in.substr(pos, eol - pos);
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind("content-length:", 0) == 0) len = std::stoul(line.substr(15));
    if (lower.rfind("connection:", 0) == 0 && lower.find("close") != std::string::npos) *closes = true;
    pos = eol + 2;
  }
  if (in.size() < end + 4 + len) return 0;
  *bodyStart = end + 4;
  *bodyLen = len;
  return end + 4 + len;
}

// Runs claims [first, first + count) of jobs on conns connections from one thread. rate 0:
// closed loop (each connection sends its next claim when the last is answered); otherwise
// claim i is due at start + i / rate (i counted over all threads, this thread taking every
// stride-th) and its latency runs from that moment.
void RunLoadThread(int port, const std::vector<LoadAccount>& accounts, const std::vector<LoadClaim>& jobs,
                   std::atomic<size_t>& nextShared, size_t offset, size_t stride, size_t limit, double rate,
                   LoadClock::time_point start, int conns, LoadResult& result) {
  const int ep = ::epoll_create1(EPOLL_CLOEXEC);
  std::vector<LoadConn> pool(static_cast<size_t>(conns));
  auto open = [&](size_t i) {
    LoadConn& c = pool[i];
    if (c.fd >= 0) {
      ::epoll_ctl(ep, EPOLL_CTL_DEL, c.fd, nullptr);
      ::close(c.fd);
    }
    c.fd = ConnectTo(port);
    if (c.fd < 0) {
      std::fprintf(stderr, "claim_load_bench: cannot connect\n");
      std::exit(1);
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = i;
    ::epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
    c.in.clear();
  };
  for (size_t i = 0; i < pool.size(); ++i) open(i);

  auto send = [&](size_t i, long job, LoadClock::time_point startAt) {
    LoadConn& c = pool[i];
    const LoadClaim& claim = jobs[static_cast<size_t>(job)];
    c.out = ClaimRequest(port, accounts[claim.account], claim.orderId);
    c.sent = 0;
    c.job = job;
    c.startAt = startAt;
    while (c.sent < c.out.size()) {
      const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.sent += static_cast<size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        std::this_thread::yield();  // a claim is a few hundred bytes; the buffer frees at once
      } else {
        break;
      }
    }
  };

  size_t done = 0;
  size_t ownTotal = 0;  // fixed-rate mode: this thread's share of the schedule
  size_t ownNext = 0;   // fixed-rate mode: the next of this thread's claims to fall due
  std::deque<std::pair<long, LoadClock::time_point>> due;
  std::vector<size_t> idle;
  if (rate > 0) {
    ownTotal = limit > offset ? (limit - offset + stride - 1) / stride : 0;
    for (size_t i = 0; i < pool.size(); ++i) idle.push_back(i);
  } else {
    for (size_t i = 0; i < pool.size(); ++i) {
      const size_t job = nextShared.fetch_add(1);
      if (job < limit) send(i, static_cast<long>(job), LoadClock::now());
    }
  }
  auto dueAt = [&](size_t k) {
    const size_t globalIndex = offset + k * stride;
    return start + std::chrono::nanoseconds(static_cast<int64_t>(static_cast<double>(globalIndex) * 1e9 / rate));
  };
  auto busy = [&] {
    for (const LoadConn& c : pool) {
      if (c.job >= 0) return true;
    }
    return false;
  };
  epoll_event events[64];
  while (rate > 0 ? (done < ownTotal) : (busy() || nextShared.load() < limit)) {
    timespec ts{0, 100 * 1000000L};
    if (rate > 0) {
      const auto now = LoadClock::now();
      while (ownNext < ownTotal && dueAt(ownNext) <= now) {
        due.emplace_back(static_cast<long>(offset + ownNext * stride), dueAt(ownNext));
        ++ownNext;
      }
      while (!due.empty() && !idle.empty()) {
        const size_t i = idle.back();
        idle.pop_back();
        send(i, due.front().first, due.front().second);
        due.pop_front();
      }
      if (ownNext < ownTotal) {
        // Wake on the schedule to the microsecond, not to the millisecond of epoll_wait.
        const auto wait = std::max(LoadClock::duration::zero(), dueAt(ownNext) - LoadClock::now());
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
        ts = timespec{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000L};
      }
    }
    const int n = ::epoll_pwait2(ep, events, 64, &ts, nullptr);
    for (int e = 0; e < n; ++e) {
      const size_t i = events[e].data.u64;
      LoadConn& c = pool[i];
      char buf[16384];
      bool eof = false;
      for (;;) {
        const ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
        if (r > 0) {
          c.in.append(buf, static_cast<size_t>(r));
        } else {
          eof = r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
          break;
        }
      }
      size_t bodyStart = 0, bodyLen = 0;
      bool closes = false;
      const size_t len = c.job >= 0 ? AnswerLength(c.in, &bodyStart, &bodyLen, &closes) : 0;
      if (len > 0) {
        const auto now = LoadClock::now();
        result.latencyUs.push_back(std::chrono::duration<double, std::micro>(now - c.startAt).count());
        const bool ok = c.in.rfind("HTTP/1.1 200", 0) == 0;
        const Net::Json j = Net::Json::parse(c.in.substr(bodyStart, bodyLen), nullptr, false);
        if (!ok || !j.is_object() || j.value("code", -1) != 200) {
          ++result.errors;
        } else {
          for (const auto& reward : j["data"]["claim_rewards"]) result.credited.push_back(reward.value("orderId", ""));
        }
        c.in.erase(0, len);
        c.job = -1;
        ++done;
        if (closes) open(i);
        if (rate > 0) {
          idle.push_back(i);
        } else {
          const size_t job = nextShared.fetch_add(1);
          if (job < limit) send(i, static_cast<long>(job), LoadClock::now());
        }
      } else if (eof) {
        // The service closed a kept-alive connection: send the claim in flight again on a
        // new one (a claim may be repeated; only one answer can credit the order).
        const long job = c.job;
        const auto startAt = c.startAt;
        open(i);
        if (job >= 0) send(i, job, startAt);
      }
    }
  }
  for (LoadConn& c : pool) ::close(c.fd);
  ::close(ep);
}

LoadResult RunPhase(int port, const std::vector<LoadAccount>& accounts, const std::vector<LoadClaim>& jobs,
                    double rate, const LoadOptions& o) {
  std::vector<LoadResult> parts(static_cast<size_t>(o.threads));
  std::vector<std::thread> threads;
  std::atomic<size_t> next{0};
  const auto start = LoadClock::now() + std::chrono::milliseconds(20);
  const int perThread = std::max(1, o.connections / o.threads);
  for (int t = 0; t < o.threads; ++t) {
    threads.emplace_back([&, t] {
      RunLoadThread(port, accounts, jobs, next, static_cast<size_t>(t), static_cast<size_t>(o.threads), jobs.size(),
                    rate, start, perThread, parts[static_cast<size_t>(t)]);
    });
  }
  for (auto& t : threads) t.join();
  LoadResult all;
  all.wallSec = std::chrono::duration<double>(LoadClock::now() - start).count();
  for (auto& p : parts) {
    all.latencyUs.insert(all.latencyUs.end(), p.latencyUs.begin(), p.latencyUs.end());
    all.credited.insert(all.credited.end(), p.credited.begin(), p.credited.end());
    all.errors += p.errors;
  }
  std::sort(all.latencyUs.begin(), all.latencyUs.end());
  return all;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
  return sorted[i];
}

// Paid orders spread over the accounts, written in one transaction.
std::vector<LoadClaim> SeedPaidOrders(service::AccountStore& store, service::PayLedger& ledger, size_t count,
                                      size_t accounts, const std::vector<LoadAccount>& accountRows) {
  std::vector<LoadClaim> claims;
  claims.reserve(count);
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  store.WithDb([](service::SqlDb& db) { db.Exec("BEGIN", {}); });
  for (size_t i = 0; i < count; ++i) {
    service::PayOrder o;
    o.orderId = service::RandomHex(16);
    const size_t a = i % accounts;
    o.accountId = accountRows[a].id;
    o.goodsId = 1;
    o.gold = 100;
    o.priceCents = 199;
    o.channel = "sandbox_wallet";
    o.keyHash = service::Sha256Hex(service::RandomHex(16));
    ledger.CreateOrder(o, now);
    ledger.MarkPaid(o.orderId, now);
    claims.push_back({o.orderId, a});
  }
  store.WithDb([](service::SqlDb& db) { db.Exec("COMMIT", {}); });
  return claims;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& logFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void PrintPhase(const char* name, const LoadResult& r, double rate) {
  const double achieved = static_cast<double>(r.latencyUs.size()) / r.wallSec;
  std::printf("| %s | %s | %.0f | %zu | %.0f | %.0f | %.0f | %.0f | %zu |\n", name,
              rate > 0 ? std::to_string(static_cast<long>(rate)).c_str() : "as fast as answered", achieved,
              r.latencyUs.size(), Percentile(r.latencyUs, 0.50), Percentile(r.latencyUs, 0.99),
              Percentile(r.latencyUs, 0.999), r.latencyUs.empty() ? 0.0 : r.latencyUs.back(), r.errors);
}

}  // namespace

int main(int argc, char** argv) {
  LoadOptions o;
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: claim_load_bench SERVICE_BIN [--connections N] [--threads N] [--peak-claims N] "
                 "[--seconds S] [--accounts N] [--races N]\n");
    return 2;
  }
  o.serviceBin = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char* v = argv[i + 1];
    if (a == "--connections") o.connections = std::atoi(v);
    else if (a == "--threads") o.threads = std::atoi(v);
    else if (a == "--peak-claims") o.peakClaims = std::stoul(v);
    else if (a == "--seconds") o.seconds = std::atof(v);
    else if (a == "--accounts") o.accounts = std::stoul(v);
    else if (a == "--races") o.races = std::atoi(v);
    else {
      std::fprintf(stderr, "claim_load_bench: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  o.threads = std::max(1, o.threads);
  o.accounts = std::max<size_t>(1, o.accounts);
  ::signal(SIGPIPE, SIG_IGN);

  char tmpl[] = "/tmp/bw-claim-load-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  std::filesystem::create_directories(dir / "data");
  const std::string keysDir = (dir / "keys").string();
  {
    const pid_t kg = Spawn({o.serviceBin, "--keygen", keysDir}, (dir / "keygen.log").string());
    int status = 0;
    if (kg < 0 || ::waitpid(kg, &status, 0) != kg || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "claim_load_bench: %s --keygen failed\n", o.serviceBin.c_str());
      return 1;
    }
  }

  // The store as the service will find it: accounts with a login token each, paid orders.
  service::AccountStore store(service::OpenSqliteDb((dir / "data" / "accounts.sqlite").string()));
  service::PayLedger ledger(store);
  std::vector<LoadAccount> accounts;
  const int64_t farFuture = 4102444800000;  // 2100-01-01
  store.WithDb([](service::SqlDb& db) { db.Exec("BEGIN", {}); });
  for (size_t i = 0; i < o.accounts; ++i) {
    LoadAccount a;
    a.id = *store.CreateAccount("claim" + std::to_string(i) + "@bramble.test", "", "", 0);
    a.token = service::RandomHex(32);
    store.InsertToken(service::Sha256Hex(a.token), a.id, farFuture);
    accounts.push_back(a);
  }
  store.WithDb([](service::SqlDb& db) { db.Exec("COMMIT", {}); });
  const auto peakJobs = SeedPaidOrders(store, ledger, o.peakClaims, o.accounts, accounts);

  const int port = FreePort();
  const pid_t svc = Spawn({o.serviceBin, "--data-dir", (dir / "data").string(), "--keys", keysDir + "/service_keys.json",
                           "--port", std::to_string(port), "--pages", ""},
                          (dir / "service.log").string());
  if (svc < 0) {
    std::fprintf(stderr, "claim_load_bench: cannot start %s\n", o.serviceBin.c_str());
    return 1;
  }
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    const int fd = ConnectTo(port);
    up = fd >= 0;
    if (fd >= 0) ::close(fd);
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!up) {
    std::fprintf(stderr, "claim_load_bench: the service did not come up (see %s)\n", (dir / "service.log").c_str());
    ::kill(svc, SIGTERM);
    return 1;
  }

  std::printf("# claim_load_bench: %d connections on %d threads, %zu accounts, one fresh paid order per claim\n",
              o.connections, o.threads, o.accounts);
  std::printf("| Phase | Offered claims/s | Answered claims/s | Claims | p50 us | p99 us | p99.9 us | max us | Errors |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  const LoadResult peak = RunPhase(port, accounts, peakJobs, 0, o);
  const double peakRate = static_cast<double>(peak.latencyUs.size()) / peak.wallSec;
  PrintPhase("peak (closed loop)", peak, 0);

  const double halfRate = peakRate / 2;
  const auto halfJobs =
      SeedPaidOrders(store, ledger, static_cast<size_t>(halfRate * o.seconds), o.accounts, accounts);
  const LoadResult half = RunPhase(port, accounts, halfJobs, halfRate, o);
  PrintPhase("half the peak, fixed schedule", half, halfRate);

  // Races: one order, 100 connections, all claims written before any answer is read.
  size_t raceCredits = 0, raceAnswers = 0, raceErrors = 0, raceOrdersOnce = 0;
  std::vector<std::string> raceCredited;
  for (int round = 0; round < o.races; ++round) {
    const auto order = SeedPaidOrders(store, ledger, 1, o.accounts, accounts);
    const std::string request = ClaimRequest(port, accounts[order[0].account], order[0].orderId, true);
    std::vector<int> fds;
    for (int c = 0; c < 100; ++c) fds.push_back(ConnectTo(port));
    for (int fd : fds) ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    size_t credits = 0;
    for (int fd : fds) {
      ::fcntl(fd, F_SETFL, 0);
      std::string in;
      char buf[8192];
      size_t bodyStart = 0, bodyLen = 0, len = 0;
      bool closes = false;
      while ((len = AnswerLength(in, &bodyStart, &bodyLen, &closes)) == 0) {
        const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r <= 0) break;
        in.append(buf, static_cast<size_t>(r));
      }
      const Net::Json j = len ? Net::Json::parse(in.substr(bodyStart, bodyLen), nullptr, false) : Net::Json();
      if (!j.is_object() || j.value("code", -1) != 200) {
        ++raceErrors;
      } else {
        ++raceAnswers;
        for (const auto& reward : j["data"]["claim_rewards"]) raceCredited.push_back(reward.value("orderId", ""));
        credits += j["data"]["claim_rewards"].size();
      }
      ::close(fd);
    }
    raceCredits += credits;
    raceOrdersOnce += credits == 1 ? 1 : 0;
  }
  std::printf("\nraces: %d orders, each claimed by 100 connections at once: %zu answers, %zu errors, %zu credits, "
              "%zu of %d orders credited exactly once\n",
              o.races, raceAnswers, raceErrors, raceCredits, raceOrdersOnce, o.races);

  // The log's size while the service still runs (its checkpoints keep it from growing).
  std::error_code walEc;
  const auto walBytes = std::filesystem::file_size(dir / "data" / "accounts.sqlite-wal", walEc);
  std::printf("write-ahead log after the run: %.1f MB\n", walEc ? 0.0 : static_cast<double>(walBytes) / 1e6);
  ::kill(svc, SIGTERM);
  int status = 0;
  ::waitpid(svc, &status, 0);

  // Every answer against the store: each order credited once, by one answer.
  std::vector<std::string> credited = peak.credited;
  credited.insert(credited.end(), half.credited.begin(), half.credited.end());
  credited.insert(credited.end(), raceCredited.begin(), raceCredited.end());
  const std::set<std::string> distinct(credited.begin(), credited.end());
  const int64_t claimedInStore = store.WithDb([](service::SqlDb& db) {
    return std::stoll(db.Query("SELECT COUNT(*) FROM pay_orders WHERE claimed = 1", {}).at(0).at(0).value_or("0"));
  });
  const size_t offered = peakJobs.size() + halfJobs.size() + static_cast<size_t>(o.races);
  const size_t errors = peak.errors + half.errors + raceErrors;
  const bool once = distinct.size() == credited.size() && static_cast<int64_t>(credited.size()) == claimedInStore &&
                    credited.size() == offered;
  std::printf("check: %zu paid orders, %zu credits in the answers (%zu distinct), %lld claimed in the store, "
              "%zu claims without an answer: %s\n",
              offered, credited.size(), distinct.size(), static_cast<long long>(claimedInStore), errors,
              once ? "every order credited exactly once" : "MISMATCH");
  const bool sound = once && errors == 0;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return sound ? 0 : 1;
}
