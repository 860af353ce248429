#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/iplug/IPlugConstants.h"

namespace iplug
{
// A growable little-endian byte buffer. Reads are bounds-checked: a read that would pass the
// end returns -1 and leaves the destination untouched.
class IByteChunk
{
public:
  static_assert(std::endian::native == std::endian::little, "chunks are little-endian");

  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  uint8_t* GetData() { return mBytes.data(); }
  void Clear() { mBytes.clear(); }
  void Resize(int newSize) { mBytes.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0); }

  // Appends; returns the new size.
  int PutBytes(const void* data, int size)
  {
    if (size <= 0) return Size();
    // Grow, then copy into the new tail: the bounds are plain to the compiler. Bytes of this
    // chunk itself are found again by their offset after the growth.
    const auto* p = static_cast<const uint8_t*>(data);
    const size_t at = mBytes.size();
    const bool own = at > 0 && std::less_equal<>()(mBytes.data(), p) && std::less<>()(p, mBytes.data() + at);
    const size_t offset = own ? static_cast<size_t>(p - mBytes.data()) : 0;
    mBytes.resize(at + static_cast<size_t>(size));
    std::memcpy(mBytes.data() + at, own ? mBytes.data() + offset : p, static_cast<size_t>(size));
    return Size();
  }

  template <class T>
  int Put(const T* value)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(value, static_cast<int>(sizeof(T)));
  }

  int PutStr(const std::string& s)
  {
    const int32_t n = static_cast<int32_t>(s.size());
    Put(&n);
    return PutBytes(s.data(), n);
  }

  int PutChunk(const IByteChunk& other) { return PutBytes(other.GetData(), other.Size()); }

  // Reads size bytes at startPos; returns the position after them, or -1 when they do not fit.
  int GetBytes(void* dst, int size, int startPos) const
  {
    if (startPos < 0 || size < 0) return -1;
    if (static_cast<int64_t>(startPos) + size > static_cast<int64_t>(mBytes.size())) return -1;
    if (size > 0) std::memcpy(dst, mBytes.data() + startPos, static_cast<size_t>(size));
    return startPos + size;
  }

  template <class T>
  int Get(T* value, int startPos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(value, static_cast<int>(sizeof(T)), startPos);
  }

  int GetStr(std::string& s, int startPos) const
  {
    int32_t n = 0;
    const int pos = Get(&n, startPos);
    if (pos < 0 || n < 0 || static_cast<int64_t>(pos) + n > static_cast<int64_t>(mBytes.size())) return -1;
    s.assign(reinterpret_cast<const char*>(mBytes.data()) + pos, static_cast<size_t>(n));
    return pos + n;
  }

  // Overwrites bytes at startPos; false when they do not fit inside the chunk.
  bool OverwriteBytes(const void* data, int size, int startPos)
  {
    if (startPos < 0 || size < 0 || static_cast<int64_t>(startPos) + size > static_cast<int64_t>(mBytes.size()))
      return false;
    if (size > 0) std::memcpy(mBytes.data() + startPos, data, static_cast<size_t>(size));
    return true;
  }

  template <class T>
  bool Overwrite(const T* value, int startPos)
  {
    return OverwriteBytes(value, static_cast<int>(sizeof(T)), startPos);
  }

  bool IsEqual(const IByteChunk& other) const { return mBytes == other.mBytes; }

private:
  std::vector<uint8_t> mBytes;
};

// One of the framework's preset slots.
struct IPreset
{
  bool mInitialized = false;
  char mName[kMaxPresetNameBytes + 1] = "Empty";
  IByteChunk mChunk;
};

// Compiled-in configuration handed to the format class.
struct Config
{
  int nParams = 0;
  int nPresets = 0;
  const char* channelIOStr = "";
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0;
  int uniqueID = 0;
  int mfrID = 0;
  int latency = 0;
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;
  int plugType = 0;
  bool plugHasUI = false;
  int plugWidth = 0;
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;
  const char* bundleID = "";
};

// Packs four characters big-endian into 32 bits: 'KS75'.
constexpr int PackFourCC(const char (&s)[5])
{
  return static_cast<int>((static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
                          (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
                          (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
                          static_cast<uint32_t>(static_cast<uint8_t>(s[3])));
}

// Whatever the format layer passes to the plug-in's constructor (the VST 2 host callback).
struct InstanceInfo
{
  void* hostCallback = nullptr;
};
} // namespace iplug
