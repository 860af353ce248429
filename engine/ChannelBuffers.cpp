/*
 * Each set is an array of nChans separately allocated rows. Every free must use the channel count
 * of the allocation.
 */
#include "engine/ChannelBuffers.h"

#include <cstring>

double** AllocChannelBuffers(uint64_t nFrames, int nChans)
{
  // Rows come from plain new, so their samples are not initialised until cleared or copied.
  double** rows = new double*[static_cast<size_t>(nChans)];
  for (int c = 0; c < nChans; ++c) rows[c] = new double[static_cast<size_t>(nFrames)];
  return rows;
}

void ClearChannelBuffers(double** buffers, uint64_t nFrames, int nChans)
{
  // A zero length returns at once, before any row is touched.
  if (nFrames == 0) return;
  for (int c = 0; c < nChans; ++c) std::memset(buffers[c], 0, sizeof(double) * static_cast<size_t>(nFrames));
}

void CopyChannelBuffer(const double* src, double* dst, uint64_t nFrames, uint64_t dstOffset)
{
  if (!src || !dst || nFrames == 0) return;
  // dst must hold at least dstOffset + nFrames samples.
  std::memcpy(dst + dstOffset, src, sizeof(double) * static_cast<size_t>(nFrames));
}

void CopyChannelBuffers(double* const* src, double** dst, uint64_t nFrames, int nChans, uint64_t dstOffset)
{
  for (int c = 0; c < nChans; ++c) CopyChannelBuffer(src[c], dst[c], nFrames, dstOffset);
}

void FreeChannelBuffers(double** buffers, int nChans)
{
  // A null set is ignored. Each row is freed before the row array.
  if (!buffers) return;
  for (int c = 0; c < nChans; ++c) delete[] buffers[c];
  delete[] buffers;
}
