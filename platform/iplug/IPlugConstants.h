#pragma once

namespace iplug
{
// Where a parameter change comes from.
enum EParamSource
{
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2,
  kUI = 3,
  kDelegate = 4,
  kRecompile = 5,
  kUnknown = 6,
};

enum EAPI
{
  kAPIVST2 = 0,
  kAPIAAX = 1,
};

constexpr int kNoParameter = -1;
constexpr int kHostUnidentifiedId = -1;
constexpr int kMaxPresetNameBytes = 255;
constexpr int kIdleTimerMs = 20;
constexpr double kDefaultSampleRate = 44100.0;
constexpr int kDefaultBlockSize = 512;
// Longest latency the framework's own bypass pass-through can delay by.
constexpr int kMaxBypassDelay = 16384;
} // namespace iplug
