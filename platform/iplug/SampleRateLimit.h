#pragma once

// The highest processing rate accepted from a host: twice the highest rate real interfaces offer.
namespace iplug {
inline constexpr double kMaxSampleRate = 1536000.0;
}
