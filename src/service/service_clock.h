#pragma once
// Every time the service reads (token and code expiry, throttling windows, signed request
// stamps) comes from this clock, so tests drive it instead of waiting.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace service {

class ServiceClock {
 public:
  virtual ~ServiceClock() = default;
  virtual int64_t NowMs() const = 0;  // Unix milliseconds
};

class SystemServiceClock : public ServiceClock {
 public:
  int64_t NowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

// A clock that moves only when told to.
class ManualServiceClock : public ServiceClock {
 public:
  explicit ManualServiceClock(int64_t startMs) : now_(startMs) {}
  int64_t NowMs() const override { return now_; }
  void Advance(int64_t ms) { now_ += ms; }
  void Set(int64_t ms) { now_ = ms; }

 private:
  std::atomic<int64_t> now_;
};

}  // namespace service
