#pragma once

#include <cstddef>
#include <cstdint>

// The VST 2 binary interface as a host and a plug-in meet on it: the effect record, the two
// callback signatures, the request numbers and the few structures passed through them.
// Everything here is plain data with C layout; the host reads the record directly.
namespace vst2
{
struct AEffect;

// The host's callback and the plug-in's dispatcher share one signature.
using HostCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
using DispatcherProc = HostCallback;
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float normalized);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);

// The effect record. Natural alignment: 144 bytes with 32-bit words, 192 with 64-bit words.
struct AEffect
{
  int32_t magic;
  DispatcherProc dispatcher;
  ProcessProc process; // accumulating; kept for old hosts
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  intptr_t reserved1;
  intptr_t reserved2;
  int32_t initialDelay;
  int32_t realQualities;
  int32_t offQualities;
  float ioRatio;
  void* object;
  void* user;
  int32_t uniqueID;
  int32_t version;
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  char future[56];
};

// A pointer-sized field of a given word size, aligned to its size as both ABIs align pointers.
template <size_t N>
struct alignas(N) Word
{
  unsigned char bytes[N];
};

// The same record with every pointer-sized field replaced by a word of the given size, so that
// both layouts can be checked on any build machine.
template <class W>
struct EffectLayout
{
  int32_t magic;
  W dispatcher, process, setParameter, getParameter;
  int32_t numPrograms, numParams, numInputs, numOutputs, flags;
  W reserved1, reserved2;
  int32_t initialDelay, realQualities, offQualities;
  float ioRatio;
  W object, user;
  int32_t uniqueID, version;
  W processReplacing, processDoubleReplacing;
  char future[56];
};

using EffectLayout32 = EffectLayout<Word<4>>;
using EffectLayout64 = EffectLayout<Word<8>>;

static_assert(sizeof(EffectLayout32) == 144);
static_assert(offsetof(EffectLayout32, numPrograms) == 20);
static_assert(offsetof(EffectLayout32, reserved1) == 40);
static_assert(offsetof(EffectLayout32, initialDelay) == 48);
static_assert(offsetof(EffectLayout32, object) == 64);
static_assert(offsetof(EffectLayout32, uniqueID) == 72);
static_assert(offsetof(EffectLayout32, processReplacing) == 80);
static_assert(offsetof(EffectLayout32, future) == 88);

static_assert(sizeof(EffectLayout64) == 192);
static_assert(offsetof(EffectLayout64, dispatcher) == 8);
static_assert(offsetof(EffectLayout64, numPrograms) == 40);
static_assert(offsetof(EffectLayout64, flags) == 56);
static_assert(offsetof(EffectLayout64, reserved1) == 64);
static_assert(offsetof(EffectLayout64, initialDelay) == 80);
static_assert(offsetof(EffectLayout64, ioRatio) == 92);
static_assert(offsetof(EffectLayout64, object) == 96);
static_assert(offsetof(EffectLayout64, uniqueID) == 112);
static_assert(offsetof(EffectLayout64, processReplacing) == 120);
static_assert(offsetof(EffectLayout64, processDoubleReplacing) == 128);
static_assert(offsetof(EffectLayout64, future) == 136);

// The real record matches the model of this machine's word size, field by field.
using NativeLayout = EffectLayout<Word<sizeof(void*)>>;
static_assert(sizeof(AEffect) == sizeof(NativeLayout));
static_assert(sizeof(AEffect) == (sizeof(void*) == 8 ? 192 : 144));
static_assert(offsetof(AEffect, dispatcher) == offsetof(NativeLayout, dispatcher));
static_assert(offsetof(AEffect, numPrograms) == offsetof(NativeLayout, numPrograms));
static_assert(offsetof(AEffect, flags) == offsetof(NativeLayout, flags));
static_assert(offsetof(AEffect, reserved1) == offsetof(NativeLayout, reserved1));
static_assert(offsetof(AEffect, initialDelay) == offsetof(NativeLayout, initialDelay));
static_assert(offsetof(AEffect, ioRatio) == offsetof(NativeLayout, ioRatio));
static_assert(offsetof(AEffect, object) == offsetof(NativeLayout, object));
static_assert(offsetof(AEffect, uniqueID) == offsetof(NativeLayout, uniqueID));
static_assert(offsetof(AEffect, processReplacing) == offsetof(NativeLayout, processReplacing));
static_assert(offsetof(AEffect, processDoubleReplacing) == offsetof(NativeLayout, processDoubleReplacing));
static_assert(offsetof(AEffect, future) == offsetof(NativeLayout, future));

// 'VstP', read as a big-endian four-character code.
constexpr int32_t kEffectMagic = 0x56737450;

// Record flags.
enum EffectFlags : int32_t
{
  kFlagHasEditor = 0x1,
  kFlagMonoCapable = 0x8,
  kFlagCanReplacing = 0x10,
  kFlagProgramChunks = 0x20,
  kFlagCanDoubleReplacing = 0x1000,
};

// Requests the host sends to the plug-in's dispatcher.
enum EffectOpcode : int32_t
{
  kEffOpen = 0,
  kEffClose = 1,
  kEffSetProgram = 2,
  kEffGetProgram = 3,
  kEffSetProgramName = 4,
  kEffGetProgramName = 5,
  kEffGetParamLabel = 6,
  kEffGetParamDisplay = 7,
  kEffGetParamName = 8,
  kEffSetSampleRate = 10,
  kEffSetBlockSize = 11,
  kEffMainsChanged = 12,
  kEffEditGetRect = 13,
  kEffEditOpen = 14,
  kEffEditClose = 15,
  kEffEditIdle = 19,
  kEffIdentify = 22,
  kEffGetChunk = 23,
  kEffSetChunk = 24,
  kEffCanBeAutomated = 26,
  kEffString2Parameter = 27,
  kEffGetProgramNameIndexed = 29,
  kEffGetInputProperties = 33,
  kEffGetOutputProperties = 34,
  kEffGetPlugCategory = 35,
  kEffSetSpeakerArrangement = 42,
  kEffSetBypass = 44,
  kEffGetEffectName = 45,
  kEffGetVendorString = 47,
  kEffGetProductString = 48,
  kEffGetVendorVersion = 49,
  kEffVendorSpecific = 50,
  kEffCanDo = 51,
  kEffGetTailSize = 52,
  kEffGetVstVersion = 58,
  kEffEditKeyDown = 59,
  kEffEditKeyUp = 60,
  kEffBeginSetProgram = 67,
  kEffEndSetProgram = 68,
  kEffGetSpeakerArrangement = 69,
  kEffStartProcess = 71,
  kEffStopProcess = 72,
  kEffSetProcessPrecision = 77,
};

// Requests the plug-in sends to the host's callback.
enum HostOpcode : int32_t
{
  kHostOpAutomate = 0,
  kHostOpVersion = 1,
  kHostOpIOChanged = 13,
  kHostOpSizeWindow = 15,
  kHostOpGetSampleRate = 16,
  kHostOpGetBlockSize = 17,
  kHostOpGetVendorString = 32,
  kHostOpGetProductString = 33,
  kHostOpGetVendorVersion = 34,
  kHostOpCanDo = 37,
  kHostOpUpdateDisplay = 42,
  kHostOpBeginEdit = 43,
  kHostOpEndEdit = 44,
};

// Virtual keys of kEffEditKeyDown / kEffEditKeyUp (value); 0 means the character in index.
enum VirtualKey : int32_t
{
  kVKeyBack = 1,
  kVKeyReturn = 4,
  kVKeyEscape = 6,
  kVKeyEnd = 9,
  kVKeyHome = 10,
  kVKeyLeft = 11,
  kVKeyRight = 13,
  kVKeyEnter = 19,
  kVKeyDelete = 22,
};

// Modifier bits of kEffEditKeyDown / kEffEditKeyUp (opt).
enum KeyModifier : int32_t
{
  kKeyModShift = 1,
  kKeyModAlternate = 2,
  kKeyModCommand = 4,   // Ctrl on Linux
  kKeyModControl = 8,
};

// Text sizes, terminating zero included. The interface names 8 bytes for a parameter's name and
// display text, but hosts pass larger buffers and show what they get; 32 holds every name and
// display text of the plug-in whole. Labels keep the nominal 8.
constexpr int kProgramNameBytes = 24;
constexpr int kParamLabelBytes = 8;
constexpr int kParamNameBytes = 32;
constexpr int kParamDisplayBytes = 32;
constexpr int kEffectNameBytes = 32;
constexpr int kVendorStringBytes = 64;
constexpr int kProductStringBytes = 64;

constexpr int32_t kVstVersion = 2400;
constexpr int32_t kPlugCategoryEffect = 1;

// kEffGetChunk / kEffSetChunk index.
constexpr int32_t kChunkBank = 0;
constexpr int32_t kChunkProgram = 1;

// kEffMainsChanged value.
constexpr intptr_t kSuspend = 0;
constexpr intptr_t kResume = 1;

// kEffSetProcessPrecision value.
constexpr intptr_t kPrecision32 = 0;
constexpr intptr_t kPrecision64 = 1;

// The leading fields of a speaker arrangement; the per-speaker entries follow and are not read.
struct SpeakerArrangementHead
{
  int32_t type;
  int32_t numChannels;
};
static_assert(offsetof(SpeakerArrangementHead, numChannels) == 4);

// The editor rectangle handed out by kEffEditGetRect.
struct ERect
{
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(ERect) == 8);

// Chunk framing: the bytes "tffp" read as a little-endian int32, then the format version.
constexpr int32_t kChunkMagic = 0x70666674;
constexpr int32_t kChunkVersion = 0x10000;
} // namespace vst2
