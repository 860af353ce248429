#pragma once
#include <cstdint>

// Audio as arrays of per-channel rows of double samples. Whoever allocates a set frees it with
// the same channel count. Allocation and freeing belong to set-up, never to block processing.

// A new set of nChans rows of nFrames samples each; the samples are not initialised.
double** AllocChannelBuffers(uint64_t nFrames, int nChans);
// Zeroes the first nFrames samples of the first nChans rows.
void ClearChannelBuffers(double** buffers, uint64_t nFrames, int nChans);
// Copies nFrames samples from src into dst starting dstOffset samples in; nothing when either is
// null. The rows must not overlap.
void CopyChannelBuffer(const double* src, double* dst, uint64_t nFrames, uint64_t dstOffset);
// CopyChannelBuffer for each of the first nChans rows.
void CopyChannelBuffers(double* const* src, double** dst, uint64_t nFrames, int nChans, uint64_t dstOffset);
void FreeChannelBuffers(double** buffers, int nChans);
