#include "engine/sdl/copy_blend.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

// Rows a band holds: small enough that two or three threads share a crowded frame evenly
// (a frame of 720 rows has 23 bands), large enough that a copy is cut into few pieces.
constexpr int kCopyBandRows = 32;
// Below this many pixels a run is blended by the caller alone: waking the helpers costs more.
constexpr int64_t kShareBlendPixels = 24 * 1024;

// floor(((2 * from + 1) * texels) / (2 * pixels)) for from, from + 1, ...: the texel whose
// centre is nearest each pixel's centre, stepped without dividing.
struct NearestTexelStepper {
  int64_t q, r, stepQ, stepR, d;
  NearestTexelStepper(int from, int texels, int pixels) {
    d = 2 * int64_t{pixels};
    const int64_t n = (2 * int64_t{from} + 1) * texels;
    q = n / d;
    r = n % d;
    stepQ = 2 * int64_t{texels} / d;
    stepR = 2 * int64_t{texels} % d;
  }
  int Next() {
    const int at = static_cast<int>(q);
    q += stepQ;
    r += stepR;
    if (r >= d) {
      r -= d;
      ++q;
    }
    return at;
  }
};

// Rows ahead of the one blended whose texels are fetched early: a frame blends thousands of
// small copies, each its own block of memory, and waits on memory more than it computes.
constexpr int kPrefetchRowsAhead = 2;

void PrefetchTexels(const CopyBlend& b, int sy) {
  if (sy < 0 || sy >= b.h) return;
  const auto [first, end] = b.spans[static_cast<size_t>(sy)];
  const uint32_t* row = b.pixels + static_cast<size_t>(sy) * static_cast<size_t>(b.w);
  for (int x = first; x < end; x += 16) __builtin_prefetch(row + x);
  if (first < end) __builtin_prefetch(row + end - 1);
}

}  // namespace

// The start of a blend fetched early, while the one before it is blended: its spans and the
// texels of its first rows.
void PrefetchCopyBlend(const CopyBlend& b, int rowBegin) {
  const int y = std::max(b.y0, rowBegin);
  if (y >= b.y1) return;
  int sy = static_cast<int>((2 * int64_t{y - b.dstY} + 1) * b.h / (2 * int64_t{b.dstH}));
  if (b.flipY) sy = b.h - 1 - sy;
  const auto* spans = reinterpret_cast<const char*>(b.spans + sy);
  __builtin_prefetch(spans);
  __builtin_prefetch(spans + (b.flipY ? -64 : 64));
  PrefetchTexels(b, sy);
}

void BlendCopyRows(const CopyBlend& b, uint8_t* frame, int pitch, int rowBegin, int rowEnd,
                   std::vector<int>& columns) {
  const int yb = std::max(b.y0, rowBegin), ye = std::min(b.y1, rowEnd);
  if (yb >= ye || b.x0 >= b.x1) return;
  const int n = b.x1 - b.x0;
  // Most copies are drawn at their own width: pixel i then samples the texel i along (or back
  // from the row's end when mirrored), and no column table is needed.
  const bool straight = b.dstW == b.w;
  if (!straight) {
    columns.resize(static_cast<size_t>(n));
    NearestTexelStepper cx(b.x0 - b.dstX, b.w, b.dstW);
    for (int i = 0; i < n; ++i) {
      const int sx = cx.Next();
      columns[static_cast<size_t>(i)] = b.flipX ? b.w - 1 - sx : sx;
    }
  }
  const int firstTexel = b.flipX ? b.w - 1 - (b.x0 - b.dstX) : b.x0 - b.dstX;
  NearestTexelStepper cy(yb - b.dstY, b.h, b.dstH);
  NearestTexelStepper ahead(yb - b.dstY + kPrefetchRowsAhead, b.h, b.dstH);
  for (int y = yb; y < ye; ++y) {
    int sy = cy.Next();
    if (b.flipY) sy = b.h - 1 - sy;
    if (y + kPrefetchRowsAhead < ye) {
      const int next = ahead.Next();
      PrefetchTexels(b, b.flipY ? b.h - 1 - next : next);
    }
    const auto [spanFirst, spanEnd] = b.spans[static_cast<size_t>(sy)];
    if (spanFirst >= spanEnd) continue;
    // The destination columns that can sample the span, a column wider on each side for the
    // rounding; the loop still skips transparent texels.
    const int sx0 = b.flipX ? b.w - spanEnd : spanFirst, sx1 = b.flipX ? b.w - spanFirst : spanEnd;
    int i0 = std::max(0, static_cast<int>(int64_t{sx0} * b.dstW / b.w) - 1 + b.dstX - b.x0);
    int i1 = std::min(n, static_cast<int>((int64_t{sx1} * b.dstW + b.w - 1) / b.w) + 1 + b.dstX - b.x0);
    if (i0 >= i1) continue;
    // Whole groups of eight where the copy allows: the pixels added sample texels outside the
    // row's span, which are transparent and leave the frame alone.
    i1 = std::min(n, i0 + (i1 - i0 + 7) / 8 * 8);
    i0 = std::max(0, i1 - (i1 - i0 + 7) / 8 * 8);
    const uint32_t* srcRow = b.pixels + static_cast<size_t>(sy) * static_cast<size_t>(b.w);
    auto* out = reinterpret_cast<uint32_t*>(frame + static_cast<size_t>(y) * static_cast<size_t>(pitch)) + b.x0;
    if (straight)
      BlendCopyRowStraight(srcRow + firstTexel, b.flipX, out, i0, i1, b.tr, b.tg, b.tb, b.ta);
    else
      BlendCopyRow(srcRow, b.w, columns.data(), out, i0, i1, b.tr, b.tg, b.tb, b.ta);
  }
}

BandedCopyBlender::BandedCopyBlender(unsigned threads) : threads_(std::max(1u, threads)) {}

BandedCopyBlender::~BandedCopyBlender() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void BandedCopyBlender::Add(const CopyBlend& b) {
  if (b.x0 >= b.x1 || b.y0 >= b.y1 || b.ta == 0 || b.w <= 0 || b.h <= 0 || b.dstW <= 0 ||
      b.dstH <= 0)
    return;
  const auto index = static_cast<uint32_t>(blends_.size());
  blends_.push_back(b);
  pixels_ += int64_t{b.x1 - b.x0} * (b.y1 - b.y0);
  QueueRows(index, b.y0, b.y1);
}

void BandedCopyBlender::AddTriangles(const RasterVertex* vertices, size_t count) {
  count = count / 3 * 3;
  if (count == 0) return;
  // The rows the triangles can reach (the filler cuts positions down to whole pixels).
  float lo = vertices[0].y, hi = vertices[0].y;
  bool finite = true;
  for (size_t i = 0; i < count; ++i) {
    finite = finite && std::isfinite(vertices[i].y);
    lo = std::min(lo, vertices[i].y);
    hi = std::max(hi, vertices[i].y);
  }
  constexpr float kFarRows = 1 << 24;
  const int y0 = finite ? static_cast<int>(std::floor(std::clamp(lo, 0.0f, kFarRows))) : 0;
  const int y1 = finite ? static_cast<int>(std::clamp(hi, 0.0f, kFarRows)) + 2 : static_cast<int>(kFarRows);
  const auto index = static_cast<uint32_t>(fills_.size()) | kFillBit;
  fills_.push_back({vertices_.size(), count});
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  // Every covered row counts once: a fill's cost is mostly its rows' spans.
  pixels_ += int64_t{y1 - y0} * 64;
  QueueRows(index, y0, y1);
}

bool BandedCopyBlender::AddQuad(const RasterQuad& q) {
  if (!QuadFitsRaster(q) || QuadIsSdlRectangle(q)) return false;
  // The rows the quad's triangles can reach: its corners cut to whole pixels.
  int y0 = static_cast<int>(q.y[0]), y1 = y0, x0 = static_cast<int>(q.x[0]), x1 = x0;
  for (int i = 1; i < 4; ++i) {
    y0 = std::min(y0, static_cast<int>(q.y[i]));
    y1 = std::max(y1, static_cast<int>(q.y[i]));
    x0 = std::min(x0, static_cast<int>(q.x[i]));
    x1 = std::max(x1, static_cast<int>(q.x[i]));
  }
  y0 = std::max(y0, 0);
  if (y1 <= y0 || x1 <= x0) return true;  // nothing reaches the frame
  const auto index = static_cast<uint32_t>(quads_.size()) | kQuadBit;
  quads_.push_back(q);
  pixels_ += int64_t{x1 - x0} * (y1 - y0);
  QueueRows(index, y0, y1);
  return true;
}

void BandedCopyBlender::AddSolid(uint32_t value, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  if (x1 <= x0 || y1 <= y0) return;
  const auto index = static_cast<uint32_t>(solids_.size()) | kKindBits;
  solids_.push_back({value, x0, y0, x1, y1});
  pixels_ += int64_t{x1 - x0} * (y1 - y0) / 4;  // a plain write: cheaper than a blend
  QueueRows(index, y0, y1);
}

void BandedCopyBlender::QueueRows(uint32_t item, int y0, int y1) {
  // Rows past the frame have no band; Run clips the last band to the frame.
  constexpr int kMaxBands = 1024;
  const size_t first = static_cast<size_t>(std::min(y0 / kCopyBandRows, kMaxBands - 1));
  const size_t last = static_cast<size_t>(std::min((y1 - 1) / kCopyBandRows, kMaxBands - 1));
  order_.push_back(item);
  if (bands_.size() <= last) bands_.resize(last + 1);
  for (size_t band = first; band <= last; ++band) {
    std::vector<uint32_t>& list = bands_[band];
    if (list.empty()) busyBands_.push_back(band);
    list.push_back(item);
  }
}

void BandedCopyBlender::RunBand(size_t band, std::vector<int>& columns) {
  const int rowBegin = static_cast<int>(band) * kCopyBandRows;
  const int rowEnd = std::min(rowBegin + kCopyBandRows, height_);
  if (rowBegin >= rowEnd) return;
  const std::vector<uint32_t>& items = bands_[band];
  for (size_t k = 0; k < items.size(); ++k) {
    if (k + 1 < items.size() && (items[k + 1] & kKindBits) == 0)
      PrefetchCopyBlend(blends_[items[k + 1]], rowBegin);
    RunItem(items[k], rowBegin, rowEnd, columns);
  }
}

// Draws the rows [rowBegin, rowEnd) of one queued item (rows packed when it is not a blend).
void BandedCopyBlender::RunItem(uint32_t item, int rowBegin, int rowEnd, std::vector<int>& columns) {
  if ((item & kKindBits) == 0) {
    BlendCopyRows(blends_[item], frame_, pitch_, rowBegin, rowEnd, columns);
    return;
  }
  auto* rows = reinterpret_cast<uint32_t*>(frame_ + static_cast<size_t>(rowBegin) * static_cast<size_t>(pitch_));
  if ((item & kKindBits) == kKindBits) {
    const Solid& f = solids_[item & ~kKindBits];
    const int x0 = f.x0, x1 = std::min(f.x1, width_);
    for (int y = std::max(f.y0, rowBegin); y < std::min(f.y1, rowEnd) && x0 < x1; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(frame_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_));
      std::fill(row + x0, row + x1, f.value);
    }
    return;
  }
  if ((item & kFillBit) != 0) {
    const TriangleFill& f = fills_[item & ~kKindBits];
    FillTrianglesAsSdl(rows, width_, height_, vertices_.data() + f.first, f.count, true, rowBegin,
                       rowEnd - rowBegin);
    return;
  }
  BlitQuadAsSdl(rows, width_, height_, quads_[item & ~kKindBits], rowBegin, rowEnd - rowBegin);
}

bool BandedCopyBlender::TakeBand(size_t& band) {
  if (!sharing_ || nextBand_ >= busyBands_.size()) return false;
  band = busyBands_[nextBand_++];
  return true;
}

void BandedCopyBlender::Helper() {
  std::vector<int> columns;
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    for (size_t band; TakeBand(band);) {
      lock.unlock();
      RunBand(band, columns);
      lock.lock();
      if (++bandsDone_ == busyBands_.size()) finished_.notify_one();
    }
  }
}

void BandedCopyBlender::StartHelpers() {
  helpersStarted_ = true;
  for (unsigned t = 1; t < threads_; ++t) {
    try {
      helpers_.emplace_back([this] { Helper(); });
    } catch (const std::system_error&) {
      break;  // fewer helpers; the caller still blends every band nobody takes
    }
  }
}

void BandedCopyBlender::Run(uint8_t* frame, int pitch, int width, int height) {
  if (Empty()) return;
  frame_ = frame;
  pitch_ = pitch;
  width_ = width;
  height_ = height;
  // Bands top to bottom: the order of the frame's rows in memory.
  std::sort(busyBands_.begin(), busyBands_.end());
  if (threads_ > 1 && pixels_ >= kShareBlendPixels && busyBands_.size() > 1) {
    if (!helpersStarted_) StartHelpers();
  }
  if (helpers_.empty() || pixels_ < kShareBlendPixels || busyBands_.size() < 2) {
    // One thread: everything one after another, each whole.
    for (size_t k = 0; k < order_.size(); ++k) {
      if (k + 1 < order_.size() && (order_[k + 1] & kKindBits) == 0)
        PrefetchCopyBlend(blends_[order_[k + 1]], 0);
      RunItem(order_[k], 0, height, columns_);
    }
  } else {
    std::unique_lock lock(mutex_);
    nextBand_ = 0;
    bandsDone_ = 0;
    sharing_ = true;
    ++generation_;
    wake_.notify_all();
    for (size_t band; TakeBand(band);) {
      lock.unlock();
      RunBand(band, columns_);
      lock.lock();
      ++bandsDone_;
    }
    finished_.wait(lock, [&] { return bandsDone_ == busyBands_.size(); });
    sharing_ = false;  // a helper waking late finds nothing to take while the next run is queued
  }
  for (size_t band : busyBands_) bands_[band].clear();
  busyBands_.clear();
  order_.clear();
  blends_.clear();
  fills_.clear();
  vertices_.clear();
  quads_.clear();
  solids_.clear();
  pixels_ = 0;
}

}  // namespace engine
