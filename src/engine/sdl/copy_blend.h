#pragma once
// The window's blend of sprite copies into its frame, and its fill of blended triangles,
// recorded in draw order and then run in horizontal bands of rows on several threads. A pixel
// lies in one band only and every band draws what reaches it in the order it was added, so the
// frame comes out byte for byte as one thread drawing everything one after another makes it.
// Internal to the SDL backend; no SDL header is included here.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/sdl/sprite_raster.h"

namespace engine {

// One copy stretched by nearest texel onto the frame rectangle (dstX, dstY, dstW, dstH),
// mirrored as asked and tinted, drawn where it meets [x0, x1) x [y0, y1) (inside the frame).
// The copy's texels and spans are read, not owned: they must outlive the blend.
struct CopyBlend {
  const uint32_t* pixels = nullptr;  // w x h straight-alpha ARGB
  // Per row: the first texel that is not fully transparent and one past the last.
  const std::pair<uint16_t, uint16_t>* spans = nullptr;
  int w = 0, h = 0;
  int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool flipX = false, flipY = false;
  uint8_t tr = 255, tg = 255, tb = 255, ta = 255;
};

// Blends the rows of `b` in [rowBegin, rowEnd) into a 32-bit XRGB frame whose rows are
// `pitch` bytes apart; `columns` is scratch.
void BlendCopyRows(const CopyBlend& b, uint8_t* frame, int pitch, int rowBegin, int rowEnd,
                   std::vector<int>& columns);
// Asks the processor for what BlendCopyRows will read first of `b` from `rowBegin` on.
void PrefetchCopyBlend(const CopyBlend& b, int rowBegin);

class BandedCopyBlender {
 public:
  // `threads` blending threads, the calling one among them (1: the caller only). Helpers are
  // started on the first blend big enough to share; without them the caller does it all.
  explicit BandedCopyBlender(unsigned threads);
  ~BandedCopyBlender();
  BandedCopyBlender(const BandedCopyBlender&) = delete;
  BandedCopyBlender& operator=(const BandedCopyBlender&) = delete;

  // Queues a blend; empty ones are dropped.
  void Add(const CopyBlend& b);
  // Queues triangles (three vertices each) blended as SDL's software renderer blends them into
  // a 32-bit XRGB frame (FillTrianglesAsSdl), clipped to the frame.
  void AddTriangles(const RasterVertex* vertices, size_t count);
  // Queues a copy mapped through a quadrilateral as SDL's software renderer maps it onto a
  // 32-bit XRGB frame (BlitQuadAsSdl), clipped to the frame. False, and nothing queued, for a
  // quad BlitQuadAsSdl leaves to SDL (QuadIsSdlRectangle, QuadFitsRaster).
  bool AddQuad(const RasterQuad& q);
  // Queues writing `value` to every pixel of [x0, x1) x [y0, y1) (inside the frame), as
  // clearing or filling the frame without blending does.
  void AddSolid(uint32_t value, int x0, int y0, int x1, int y1);
  bool Empty() const { return blends_.empty() && fills_.empty() && quads_.empty() && solids_.empty(); }
  // Runs everything queued into the frame, `width` x `height` pixels whose rows are `pitch`
  // bytes apart (4 * width when triangles are queued), and empties the queue. Returns once all
  // of it is done, on whatever threads did the bands.
  void Run(uint8_t* frame, int pitch, int width, int height);

  unsigned threads() const { return threads_; }

 private:
  void RunBand(size_t band, std::vector<int>& columns);
  bool TakeBand(size_t& band);  // under mutex_
  void Helper();
  void StartHelpers();

  struct TriangleFill {
    size_t first = 0, count = 0;  // into vertices_
  };
  // Band lists name fills with this bit set, quads with the next, solids with both, blends
  // with neither.
  static constexpr uint32_t kFillBit = 0x80000000u;
  static constexpr uint32_t kQuadBit = 0x40000000u;
  static constexpr uint32_t kKindBits = kFillBit | kQuadBit;
  struct Solid {
    uint32_t value = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  void RunItem(uint32_t item, int rowBegin, int rowEnd, std::vector<int>& columns);
  void QueueRows(uint32_t item, int y0, int y1);

  unsigned threads_ = 1;
  std::vector<CopyBlend> blends_;
  std::vector<TriangleFill> fills_;
  std::vector<RasterVertex> vertices_;
  std::vector<RasterQuad> quads_;
  std::vector<Solid> solids_;
  int64_t pixels_ = 0;  // the queued blends' area, to tell whether sharing pays
  // The blends reaching each band of kBandRows rows, by index into blends_, in order.
  std::vector<std::vector<uint32_t>> bands_;
  std::vector<size_t> busyBands_;  // this run's bands that hold blends
  std::vector<uint32_t> order_;    // everything queued, in order (for one thread)
  std::vector<int> columns_;       // the caller's scratch

  // A run shared with the helpers: bands are handed out under mutex_ one at a time; a run
  // ends when every band handed out is done, so no helper touches it after Run returns.
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::thread> helpers_;
  bool helpersStarted_ = false;
  bool stop_ = false;
  bool sharing_ = false;  // bands are being handed out
  uint64_t generation_ = 0;
  size_t nextBand_ = 0, bandsDone_ = 0;
  uint8_t* frame_ = nullptr;
  int pitch_ = 0, width_ = 0, height_ = 0;
};

}  // namespace engine
