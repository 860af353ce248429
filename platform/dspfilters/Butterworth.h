#pragma once

// Butterworth design kinds, each up to MaxOrder poles; they carry no coefficients until designed,
// which the plug-in never does.
namespace Dsp::Butterworth::Design
{
template <int MaxOrder>
struct DesignBase
{
  static constexpr int kMaxOrder = MaxOrder;
  int mOrder = 0;
};

template <int MaxOrder> struct LowPass : DesignBase<MaxOrder> {};
template <int MaxOrder> struct HighPass : DesignBase<MaxOrder> {};
template <int MaxOrder> struct BandPass1 : DesignBase<MaxOrder> {};
template <int MaxOrder> struct BandStop1 : DesignBase<MaxOrder> {};
template <int MaxOrder> struct LowShelf : DesignBase<MaxOrder> {};
template <int MaxOrder> struct HighShelf : DesignBase<MaxOrder> {};
template <int MaxOrder> struct BandShelf1 : DesignBase<MaxOrder> {};
} // namespace Dsp::Butterworth::Design
