#pragma once

#include <cstdint>

// Basic types of the AAX-style host interface.

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;

enum AAX_EResult : AAX_Result
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_INVALID_ARGUMENT = -20002,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
  // A chunk with the right id whose contents the plug-in rejected; nothing was applied.
  AAX_ERROR_INVALID_CHUNK_DATA = -20009,
  AAX_ERROR_UNIMPLEMENTED = -20010,
  AAX_ERROR_PLUGIN_BUSY = -20011,
  // Something unexpected went wrong inside the plug-in; nothing was changed.
  AAX_ERROR_UNKNOWN_EXCEPTION = -20099,
};

// Channel layout of an audio stem.
enum AAX_EStemFormat : uint32_t
{
  AAX_eStemFormat_None = 0,
  AAX_eStemFormat_Mono = 0x1,
  AAX_eStemFormat_Stereo = 0x10002,
};

constexpr int32_t AAX_STEM_FORMAT_CHANNEL_COUNT(AAX_EStemFormat format)
{
  return static_cast<int32_t>(static_cast<uint32_t>(format) & 0xFFFF);
}

enum AAX_EPlugInCategory : uint32_t
{
  AAX_ePlugInCategory_Harmonic = 0x40,
};

// Packs four characters big-endian into a type id: 'KS75'.
constexpr AAX_CTypeID AAX_FourCC(const char (&s)[5])
{
  return (static_cast<AAX_CTypeID>(static_cast<uint8_t>(s[0])) << 24) |
         (static_cast<AAX_CTypeID>(static_cast<uint8_t>(s[1])) << 16) |
         (static_cast<AAX_CTypeID>(static_cast<uint8_t>(s[2])) << 8) |
         static_cast<AAX_CTypeID>(static_cast<uint8_t>(s[3]));
}

// One block of plug-in state handed between host and plug-in. mSize is the number of bytes at
// mData: on a get, the room the host provides on entry and the bytes written on return.
struct AAX_SPlugInChunk
{
  AAX_CTypeID mChunkID = 0;
  AAX_CTypeID mManufacturerID = 0;
  AAX_CTypeID mProductID = 0;
  int32_t mVersion = 0;
  uint32_t mSize = 0;
  uint8_t* mData = nullptr;
};
