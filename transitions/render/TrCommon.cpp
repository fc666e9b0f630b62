/*
 * Prepares a renderer's inputs: bounds stored values, declares a transition's block and settles
 * the cases that need no drawing. A renderer calls TrBegin first and returns when it gives true,
 * so the code after it sees a progress of 1 to 9999.
 */
#include "transitions/render/TrCommon.h"

#include "transitions/render/TrOps.h"

#include <cstring>

uint32_t TrIsqrt(uint64_t v)
{
  uint64_t r = 0, bit = uint64_t(1) << 62;
  while (bit > v) bit >>= 2;
  // Each round settles one binary digit of the root while v keeps the remainder: 10 starts at bit
  // 4 and ends with r = 3.
  while (bit) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<uint32_t>(r);
}

int TrLimitCount(int value, int maximum, int least, int extent)
{
  int n = value < maximum ? value : maximum;
  if (n < least) n = least;
  // The extent is applied after least, so it wins when the two conflict; the result is still at
  // least 1, which lets callers divide by it.
  if (n > extent) n = extent;
  return n < 1 ? 1 : n;
}

void TrStartPoint(const TransitionParamBlock& block, int w, int h, int* cx, int* cy)
{
  const int x = TrClamp(block[TransitionParamBlock::kStartPointX], 0, 10000);
  // Stored y counts down from the top while rows count up, so 0 gives cy = h, one past the top
  // row.
  const int y = TrClamp(block[TransitionParamBlock::kStartPointY], 0, 10000);
  *cx = static_cast<int>(static_cast<int64_t>(x) * w / 10000);
  *cy = static_cast<int>(static_cast<int64_t>(10000 - y) * h / 10000);
}

bool TrBegin(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int& progress)
{
  if (!a.bits || !b.bits || !dst.bits || a.width <= 0 || a.height <= 0) return true;
  progress = TrClampProgress(progress);
  if (progress == 0) {
    CopyFrame24(dst, a);
    return true;
  }
  if (progress == 10000) {
    CopyFrame24(dst, b);
    return true;
  }
  return false;
}

void TrDeclareBlock(TransitionParamBlock& block, const char* name, unsigned flags, int bands, int maximum)
{
  std::memset(&block, 0, sizeof block);
  block.size = sizeof block;
  std::strncpy(block.name, name, sizeof block.name - 1);
  using F = TransitionParamBlock;
  block[F::kEndPercent] = 100;
  block[F::kStartPointX] = block[F::kStartPointY] = 5000;
  block[F::kEndPointX] = block[F::kEndPointY] = 5000;
  block[F::kStartPointUsed] = (flags & kDeclStartPoint) != 0;
  block[F::kAngleSupported] = (flags & kDeclAngle) != 0;
  block[F::kAngle45Steps] = (flags & kDeclAngle45) != 0;
  block[F::kPushOutSupported] = (flags & kDeclPushOut) != 0;
  block[F::kBorderSupported] = (flags & kDeclBorder) != 0;
  block[F::kSmoothingSupported] = (flags & kDeclSmoothing) != 0;
  if (maximum != 0) {
    block[F::kCustomCountSupported] = 1;
    std::strncpy(block.label, "Bands", sizeof block.label - 1);
    block.customValue = bands;
    block.customMaximum = maximum;
  }
}
