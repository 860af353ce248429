/*
 * Drives the AAX plug-in layer through host calls and checks what reaches the plug-in and the
 * host. TestPlug has three parameters, doubles its input and records parameter changes, reset
 * block sizes, host-name lookups and the control word inside a block; it can also throw or fail
 * state writes. RecordingController implements the host controller interface and logs latency,
 * touch, change and release calls. The IPlugAAXTest fixture initialises the pair and clears the
 * records, so each test sees only its own effects; other tests build their own controller to vary
 * the host.
 */
#include "platform/formats/aax/IPlugAAX.h"
#include "platform/os/FloatControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using iplug::EParamSource;

constexpr int kNumTestParams = 3;
// Used both as the configured unique ID and as the only chunk ID the layer accepts;
// GetChunkIDFromIndex(0) returns it.
constexpr AAX_CTypeID kChunkID = AAX_FourCC("KS75");

iplug::Config TestConfig()
{
  iplug::Config c;
  c.nParams = kNumTestParams;
  // A single preset, so RestorePreset(0) is the only slot the recall test can use.
  c.nPresets = 1;
  c.uniqueID = static_cast<int>(kChunkID);
  c.mfrID = static_cast<int>(AAX_FourCC("KSNE"));
  c.vendorVersion = 0x10307;
  return c;
}

struct Change
{
  int idx;
  EParamSource source;
  // The defaulted comparison lets whole vectors of changes be compared in one expectation.
  bool operator==(const Change&) const = default;
};

// A small plug-in on the AAX layer: doubles its input and records what the layer does to it.
class TestPlug : public iplug::IPlugAAX
{
public:
  TestPlug() : IPlugAAX({}, TestConfig())
  {
    // Normalised values map linearly: 0.75 gives -12 + 0.75 * 24 = 6.0.
    GetParam(0)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.5);
    // Enum of three values with default 1, which reads as 0.5 normalised.
    GetParam(1)->InitEnum("Mode", 1, 3);
    // Default 2 of the range 1..5 reads as (2 - 1) / 4 = 0.25 normalised, the value the recall
    // test expects the host to hear.
    GetParam(2)->InitInt("Stages", 2, 1, 5);
  }

  void OnParamChange(int idx, EParamSource source, int) override { changes.push_back({idx, source}); }
  void OnProcessorReset() override { resetBlockSizes.push_back(GetBlockSize()); }
  void ProcessAudioBlock(double** in, double** out, int n) override
  {
    if (throwInProcess) throw std::runtime_error("process");
    ++blocks;
    // Captured inside the block so the flush test can see the control word the layer sets around
    // the call.
    controlInBlock = os::ReadFloatControl();
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i) out[c][i] = 2.0 * in[c][i];
  }
  bool WriteStateChunk(iplug::IByteChunk& chunk) override
  {
    if (throwOnWrite) throw std::bad_alloc();
    if (failWrite)
    {
      // Writes some bytes before failing, so tests can check that a partial write still counts as
      // failure.
      const int partial = 7;
      chunk.Put(&partial);
      return false;
    }
    return IPlugAAX::WriteStateChunk(chunk);
  }

  int LookUpHostId(const char* name) const override
  {
    // Records each name asked for and always answers 2, which GetHost must then report.
    hostNames.push_back(name);
    return 2;
  }

  // Mutable because LookUpHostId is const.
  mutable std::vector<std::string> hostNames;
  std::vector<Change> changes;
  std::vector<int> resetBlockSizes;
  int blocks = 0;
  os::FloatControlWord controlInBlock = 0;
  bool throwInProcess = false;
  bool throwOnWrite = false;
  bool failWrite = false;
};

class RecordingController : public AAX_IController
{
public:
  double GetSampleRate() const override { return rate; }
  AAX_EStemFormat GetInputStemFormat() const override { return in; }
  AAX_EStemFormat GetOutputStemFormat() const override { return out; }
  void SetSignalLatency(int32_t samples) override { latencies.push_back(samples); }
  void TouchParameter(const char* id) override { log.push_back(std::string("touch ") + id); }
  void ParameterChanged(const char* id, double v) override { changed.push_back({id, v}); }
  void ReleaseParameter(const char* id) override { log.push_back(std::string("release ") + id); }

  double rate = 48000.0;
  AAX_EStemFormat in = AAX_eStemFormat_Stereo;
  AAX_EStemFormat out = AAX_eStemFormat_Stereo;
  std::vector<int> latencies;
  std::vector<std::string> log;
  std::vector<std::pair<std::string, double>> changed;
};

class IPlugAAXTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // ASSERT in SetUp stops the test on failure. Clearing afterwards drops the kReset reports and
    // the reset that initialisation causes.
    ASSERT_EQ(plug.Initialize(&controller), AAX_SUCCESS);
    plug.changes.clear();
    plug.resetBlockSizes.clear();
  }

  // Saves the state through the host calls.
  std::vector<uint8_t> SaveChunk()
  {
    // Asks for the size, allocates exactly that, then fetches; the host-side size must come back
    // unchanged.
    uint32_t size = 0;
    EXPECT_EQ(plug.GetChunkSize(kChunkID, &size), AAX_SUCCESS);
    std::vector<uint8_t> bytes(size);
    AAX_SPlugInChunk chunk;
    chunk.mSize = size;
    chunk.mData = bytes.data();
    EXPECT_EQ(plug.GetChunk(kChunkID, &chunk), AAX_SUCCESS);
    EXPECT_EQ(chunk.mSize, size);
    return bytes;
  }

  RecordingController controller;
  TestPlug plug;
};

TEST(IPlugAAXInit, NamesTheHostProToolsReportsEveryParameterOnceAndResets)
{
  RecordingController controller;
  // Mono in and out must give one connected channel each way.
  controller.in = AAX_eStemFormat_Mono;
  controller.out = AAX_eStemFormat_Mono;
  TestPlug plug;
  EXPECT_EQ(plug.GetHost(), iplug::kHostUnidentifiedId);
  ASSERT_EQ(plug.Initialize(&controller), AAX_SUCCESS);

  EXPECT_EQ(plug.hostNames, std::vector<std::string>{"ProTools"});
  EXPECT_EQ(plug.GetHost(), 2);
  EXPECT_EQ(plug.changes, (std::vector<Change>{{0, iplug::kReset}, {1, iplug::kReset}, {2, iplug::kReset}}));
  // Initialisation resets once, with a block size of 512.
  EXPECT_EQ(plug.resetBlockSizes, std::vector<int>{512});
  EXPECT_EQ(plug.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.NInChansConnected(), 1);
  EXPECT_EQ(plug.NOutChansConnected(), 1);

  // A second initialisation resets again but does not report again.
  ASSERT_EQ(plug.Initialize(&controller), AAX_SUCCESS);
  EXPECT_EQ(plug.changes.size(), 3u);
  EXPECT_EQ(plug.resetBlockSizes.size(), 2u);
  EXPECT_EQ(plug.hostNames.size(), 1u);
}

TEST(IPlugAAXInit, RefusesWhatItCannotRunAndChangesNothing)
{
  TestPlug plug;
  // A null controller is refused with a null-object error; the hosts below are refused as invalid
  // arguments.
  EXPECT_EQ(plug.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);

  RecordingController noStem;
  noStem.in = AAX_eStemFormat_None;
  RecordingController badRate;
  badRate.rate = std::nan("");
  // Beyond twice the highest rate interfaces offer, as a rate of 0.
  RecordingController tooHigh, farTooHigh, zero;
  tooHigh.rate = 1536001.0;
  farTooHigh.rate = 1e9;
  zero.rate = 0.0;
  for (RecordingController* c : {&noStem, &badRate, &tooHigh, &farTooHigh, &zero})
    EXPECT_EQ(plug.Initialize(c), AAX_ERROR_INVALID_ARGUMENT) << c->rate;
  // No refused host may identify the host, report a parameter or reset, so every check runs before
  // any effect.
  EXPECT_EQ(plug.GetHost(), iplug::kHostUnidentifiedId);
  EXPECT_TRUE(plug.changes.empty());
  EXPECT_TRUE(plug.resetBlockSizes.empty());
}

TEST(IPlugAAXInit, RatesUpToTheLimitAreTaken)
{
  for (double rate : {768000.0, 1536000.0})
  {
    RecordingController controller;
    controller.rate = rate;
    TestPlug plug;
    // The limit of 1536000 is inclusive; one more, as in the test above, is refused.
    ASSERT_EQ(plug.Initialize(&controller), AAX_SUCCESS) << rate;
    EXPECT_EQ(plug.GetSampleRate(), rate);
    // A later initialisation beyond the limit keeps the rate.
    controller.rate = 1e7;
    EXPECT_EQ(plug.Initialize(&controller), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(plug.GetSampleRate(), rate);
    // The refused initialisation did not reset either: only the first one counted.
    EXPECT_EQ(plug.resetBlockSizes.size(), 1u);
  }
}

TEST(IPlugAAXInit, CountsLiveInstances)
{
  const int before = iplug::IPlugAAX::NumInstances();
  {
    TestPlug a, b;
    // The count is shared by all instances and follows construction and destruction.
    EXPECT_EQ(iplug::IPlugAAX::NumInstances(), before + 2);
  }
  EXPECT_EQ(iplug::IPlugAAX::NumInstances(), before);
}

TEST_F(IPlugAAXTest, ParameterIdsAreIndexPlusOneThenMasterBypass)
{
  int32_t count = 0;
  ASSERT_EQ(plug.GetNumberOfParameters(&count), AAX_SUCCESS);
  // One more than the plug-in's parameters: "Master Bypass" follows the numbered ones.
  EXPECT_EQ(count, kNumTestParams + 1);
  const char* expected[] = {"1", "2", "3", "Master Bypass"};
  for (int32_t i = 0; i < count; ++i)
  {
    char id[32] = {};
    ASSERT_EQ(plug.GetParameterIDFromIndex(i, id, sizeof(id)), AAX_SUCCESS);
    EXPECT_STREQ(id, expected[i]);
  }
  char id[32];
  EXPECT_EQ(plug.GetParameterIDFromIndex(count, id, sizeof(id)), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(plug.GetParameterIDFromIndex(-1, id, sizeof(id)), AAX_ERROR_INVALID_PARAMETER_ID);
  char tiny[4];
  // Index 3 is "Master Bypass", which does not fit in four bytes with its terminator.
  EXPECT_EQ(plug.GetParameterIDFromIndex(3, tiny, sizeof(tiny)), AAX_ERROR_INVALID_ARGUMENT);
}

TEST_F(IPlugAAXTest, HostSetsAParameterByIdAsAHostChange)
{
  ASSERT_EQ(plug.SetParameterNormalizedValue("1", 0.75), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 6.0);
  // A host write is reported with source kHost, once.
  EXPECT_EQ(plug.changes, (std::vector<Change>{{0, iplug::kHost}}));
  double v = 0.0;
  ASSERT_EQ(plug.GetParameterNormalizedValue("1", &v), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(v, 0.75);
}

TEST_F(IPlugAAXTest, UnknownIdsAndBadValuesAreRefusedWithoutAChange)
{
  // IDs must be exact decimal text: no leading zero, sign, spaces or trailing characters, case
  // matters, and the number must name an existing parameter.
  const char* badIds[] = {"0", "4", "01", "+1", "1x", " 1", "", "master bypass", "99999999999", nullptr};
  for (const char* id : badIds)
  {
    EXPECT_EQ(plug.SetParameterNormalizedValue(id, 0.5), AAX_ERROR_INVALID_PARAMETER_ID) << (id ? id : "null");
    double v = 0.0;
    EXPECT_EQ(plug.GetParameterNormalizedValue(id, &v), AAX_ERROR_INVALID_PARAMETER_ID);
  }
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)})
  {
    EXPECT_EQ(plug.SetParameterNormalizedValue("1", bad), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(plug.SetParameterNormalizedValue("Master Bypass", bad), AAX_ERROR_INVALID_ARGUMENT);
  }
  EXPECT_EQ(plug.GetParameterNormalizedValue("1", nullptr), AAX_ERROR_NULL_OBJECT);
  // No refused call may report a change or move a value.
  EXPECT_TRUE(plug.changes.empty());
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 0.0);
  EXPECT_FALSE(plug.GetBypassed());
}

TEST_F(IPlugAAXTest, MasterBypassPassesTheInputThroughWithoutTheBlockCallback)
{
  ASSERT_EQ(plug.SetParameterNormalizedValue("Master Bypass", 1.0), AAX_SUCCESS);
  double v = 0.0;
  plug.GetParameterNormalizedValue("Master Bypass", &v);
  EXPECT_EQ(v, 1.0);
  std::vector<float> l(64, 0.25f), r(64, -0.5f), outL(64), outR(64);
  const float* in[2] = {l.data(), r.data()};
  float* out[2] = {outL.data(), outR.data()};
  ASSERT_EQ(plug.RenderAudio(in, out, 64), AAX_SUCCESS);
  // While bypassed the block callback is not called and the output is a copy of the input.
  EXPECT_EQ(plug.blocks, 0);
  EXPECT_EQ(outL, l);
  EXPECT_EQ(outR, r);

  ASSERT_EQ(plug.SetParameterNormalizedValue("Master Bypass", 0.0), AAX_SUCCESS);
  ASSERT_EQ(plug.RenderAudio(in, out, 64), AAX_SUCCESS);
  EXPECT_EQ(plug.blocks, 1);
  // Back out of bypass the block runs again: 0.25 doubled is 0.5.
  EXPECT_EQ(outL[10], 0.5f);
}

TEST(IPlugAAXRender, FloatAndDoubleInMonoAndStereo)
{
  for (AAX_EStemFormat stem : {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo})
  {
    RecordingController controller;
    controller.in = controller.out = stem;
    TestPlug plug;
    ASSERT_EQ(plug.Initialize(&controller), AAX_SUCCESS);
    const int nCh = AAX_STEM_FORMAT_CHANNEL_COUNT(stem);

    std::vector<float> fin[2] = {std::vector<float>(100, 0.125f), std::vector<float>(100, -0.25f)};
    std::vector<float> fout[2] = {std::vector<float>(100), std::vector<float>(100)};
    // For mono the second channel pointer is null and only the first channel is checked.
    const float* fi[2] = {fin[0].data(), nCh > 1 ? fin[1].data() : nullptr};
    float* fo[2] = {fout[0].data(), nCh > 1 ? fout[1].data() : nullptr};
    ASSERT_EQ(plug.RenderAudio(fi, fo, 100), AAX_SUCCESS);
    for (int c = 0; c < nCh; ++c) EXPECT_EQ(fout[c][99], 2.0f * fin[c][99]) << nCh;

    std::vector<double> din[2] = {std::vector<double>(100, 0.125), std::vector<double>(100, -0.25)};
    std::vector<double> dout[2] = {std::vector<double>(100), std::vector<double>(100)};
    const double* di[2] = {din[0].data(), nCh > 1 ? din[1].data() : nullptr};
    double* dO[2] = {dout[0].data(), nCh > 1 ? dout[1].data() : nullptr};
    ASSERT_EQ(plug.RenderAudio(di, dO, 100), AAX_SUCCESS);
    for (int c = 0; c < nCh; ++c) EXPECT_EQ(dout[c][0], 2.0 * din[c][0]) << nCh;

    // A missing channel pointer is refused, never dereferenced.
    const double* missing[2] = {nullptr, nullptr};
    EXPECT_EQ(plug.RenderAudio(missing, dO, 100), AAX_ERROR_NULL_OBJECT);
    // A negative sample count is refused as an invalid argument.
    EXPECT_EQ(plug.RenderAudio(di, dO, -1), AAX_ERROR_INVALID_ARGUMENT);
  }
}

TEST_F(IPlugAAXTest, ALongerBlockResetsOnTheRenderCallFirst)
{
  std::vector<double> in(2048, 0.1), outL(2048), outR(2048);
  const double* i[2] = {in.data(), in.data()};
  double* o[2] = {outL.data(), outR.data()};
  ASSERT_EQ(plug.RenderAudio(i, o, 512), AAX_SUCCESS);
  // 512 equals the block size set at initialisation, so no reset is needed.
  EXPECT_TRUE(plug.resetBlockSizes.empty());
  ASSERT_EQ(plug.RenderAudio(i, o, 2048), AAX_SUCCESS);
  // A longer block resets first, with the new size, and the block is still processed completely:
  // 0.1 doubled is 0.2.
  EXPECT_EQ(plug.resetBlockSizes, std::vector<int>{2048});
  EXPECT_EQ(plug.GetBlockSize(), 2048);
  EXPECT_DOUBLE_EQ(outR[2047], 0.2);
  // Shorter blocks afterwards need no reset.
  ASSERT_EQ(plug.RenderAudio(i, o, 300), AAX_SUCCESS);
  EXPECT_EQ(plug.resetBlockSizes.size(), 1u);

  // The float path converts the longer block completely, too.
  std::vector<float> fin(4096, 0.1f), foutL(4096), foutR(4096);
  const float* fi[2] = {fin.data(), fin.data()};
  float* fo[2] = {foutL.data(), foutR.data()};
  ASSERT_EQ(plug.RenderAudio(fi, fo, 4096), AAX_SUCCESS);
  // The float path resets the same way for its longer block.
  EXPECT_EQ(plug.resetBlockSizes, (std::vector<int>{2048, 4096}));
  EXPECT_FLOAT_EQ(foutL[4095], 0.2f);
}

TEST_F(IPlugAAXTest, AnExceptionInTheBlockStaysInsideAndSilencesTheOutput)
{
  plug.throwInProcess = true;
  std::vector<float> in(32, 0.5f), outL(32, 9.0f), outR(32, 9.0f);
  const float* i[2] = {in.data(), in.data()};
  float* o[2] = {outL.data(), outR.data()};
  EXPECT_EQ(plug.RenderAudio(i, o, 32), AAX_ERROR_UNKNOWN_EXCEPTION);
  // The outputs started at 9.0, so zeros show the layer overwrote them after catching the
  // exception.
  EXPECT_EQ(outL, std::vector<float>(32, 0.0f));
  EXPECT_EQ(outR, std::vector<float>(32, 0.0f));
}

TEST_F(IPlugAAXTest, LatencyReachesTheControllerAndTheQuery)
{
  plug.SetLatency(37);
  // SetLatency forwards to the controller immediately, once.
  EXPECT_EQ(controller.latencies, std::vector<int>{37});
  int32_t latency = 0;
  ASSERT_EQ(plug.GetSignalLatency(&latency), AAX_SUCCESS);
  EXPECT_EQ(latency, 37);
}

TEST_F(IPlugAAXTest, OneChunkAtIndexZeroWithTheUniqueId)
{
  int32_t count = 0;
  ASSERT_EQ(plug.GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  const std::pair<int32_t, AAX_Result> cases[] = {
    {0, AAX_SUCCESS}, {1, AAX_ERROR_INVALID_CHUNK_INDEX}, {-1, AAX_ERROR_INVALID_CHUNK_INDEX}};
  for (const auto& [index, expected] : cases)
  {
    AAX_CTypeID id = 0;
    EXPECT_EQ(plug.GetChunkIDFromIndex(index, &id), expected) << index;
    if (expected == AAX_SUCCESS) { EXPECT_EQ(id, kChunkID); }
  }
}

TEST_F(IPlugAAXTest, ChunkRoundTripTellsTheHostEveryValue)
{
  plug.SetParameterNormalizedValue("1", 1.0);
  plug.SetParameterNormalizedValue("3", 0.0);
  std::vector<uint8_t> saved = SaveChunk();
  ASSERT_FALSE(saved.empty());

  plug.SetParameterNormalizedValue("1", 0.0);
  plug.SetParameterNormalizedValue("3", 1.0);
  controller.changed.clear();
  AAX_SPlugInChunk chunk;
  chunk.mSize = static_cast<uint32_t>(saved.size());
  chunk.mData = saved.data();
  ASSERT_EQ(plug.SetChunk(kChunkID, &chunk), AAX_SUCCESS);
  // Normalised 1.0 for the first parameter is 12, and 0.0 for the third is 1.
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 12.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(2)->Value(), 1.0);
  const std::vector<std::pair<std::string, double>> told = {{"1", 1.0}, {"2", 0.5}, {"3", 0.0}};
  // After loading, the host hears every parameter's normalised value in index order, including the
  // untouched Mode at 0.5.
  EXPECT_EQ(controller.changed, told);
}

TEST_F(IPlugAAXTest, ARejectedStateIsAnErrorAndTheHostHearsNothing)
{
  std::vector<uint8_t> saved = SaveChunk();
  plug.SetParameterNormalizedValue("1", 1.0);
  controller.changed.clear();
  AAX_SPlugInChunk chunk;
  // One byte short of what was saved must be rejected.
  chunk.mSize = static_cast<uint32_t>(saved.size() - 1);
  chunk.mData = saved.data();
  EXPECT_EQ(plug.SetChunk(kChunkID, &chunk), AAX_ERROR_INVALID_CHUNK_DATA);
  // 12 was set after saving and stays, so a rejected chunk changes nothing.
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 12.0);
  EXPECT_TRUE(controller.changed.empty());
}

TEST_F(IPlugAAXTest, WrongChunkIdsAreRefusedAndChangeNothing)
{
  const AAX_CTypeID wrong = AAX_FourCC("KS76");
  std::vector<uint8_t> saved = SaveChunk();
  uint32_t size = 99;
  EXPECT_EQ(plug.GetChunkSize(wrong, &size), AAX_ERROR_INVALID_CHUNK_ID);
  // A refused size query also sets the size to 0.
  EXPECT_EQ(size, 0u);
  AAX_SPlugInChunk chunk;
  chunk.mSize = static_cast<uint32_t>(saved.size());
  chunk.mData = saved.data();
  EXPECT_EQ(plug.GetChunk(wrong, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  plug.SetParameterNormalizedValue("1", 1.0);
  EXPECT_EQ(plug.SetChunk(wrong, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  // The refused SetChunk left the value set just before it.
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 12.0);
  EXPECT_EQ(plug.GetChunkSize(kChunkID, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(plug.GetChunk(kChunkID, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(plug.SetChunk(kChunkID, nullptr), AAX_ERROR_NULL_OBJECT);
  // Has a size but no data pointer, which must be refused before any read.
  AAX_SPlugInChunk noData;
  noData.mSize = 16;
  EXPECT_EQ(plug.SetChunk(kChunkID, &noData), AAX_ERROR_NULL_OBJECT);
}

TEST_F(IPlugAAXTest, AChunkNeverOverrunsTheHostsRoom)
{
  uint32_t size = 0;
  ASSERT_EQ(plug.GetChunkSize(kChunkID, &size), AAX_SUCCESS);
  ASSERT_GT(size, 1u);
  std::vector<uint8_t> room(size + 8, 0xAB);
  AAX_SPlugInChunk chunk;
  chunk.mSize = size - 1;
  chunk.mData = room.data();
  // One byte too little room is an error.
  EXPECT_EQ(plug.GetChunk(kChunkID, &chunk), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  // The 0xAB fill, including eight bytes past the size, shows nothing was written.
  EXPECT_EQ(room, std::vector<uint8_t>(size + 8, 0xAB));
}

TEST_F(IPlugAAXTest, AFailedStateWriteIsAnErrorWithSizeZero)
{
  plug.failWrite = true;
  uint32_t size = 12345;
  // A write that returns false is reported as an invalid chunk ID with size 0, though bytes were
  // written.
  EXPECT_EQ(plug.GetChunkSize(kChunkID, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  std::vector<uint8_t> room(64);
  AAX_SPlugInChunk chunk;
  chunk.mSize = 64;
  chunk.mData = room.data();
  EXPECT_EQ(plug.GetChunk(kChunkID, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  // GetChunk also sets the chunk size to 0 on failure.
  EXPECT_EQ(chunk.mSize, 0u);

  plug.failWrite = false;
  plug.throwOnWrite = true;
  size = 12345;
  // An exception thrown while writing is caught and reported as an unknown exception.
  EXPECT_EQ(plug.GetChunkSize(kChunkID, &size), AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(plug.GetChunk(kChunkID, &chunk), AAX_ERROR_UNKNOWN_EXCEPTION);
}

TEST_F(IPlugAAXTest, ChunkComparisonSaysDifferentWithoutReadingTheHostsBytes)
{
  // One byte where the state of three parameters would need 24: a reader would overrun it.
  auto one = std::make_unique<uint8_t[]>(1);
  AAX_SPlugInChunk chunk;
  chunk.mChunkID = kChunkID;
  chunk.mSize = 1;
  chunk.mData = one.get();
  bool equal = true;
  ASSERT_EQ(plug.CompareActiveChunk(&chunk, &equal), AAX_SUCCESS);
  // The comparison says different without reading the byte, as the comment above requires.
  EXPECT_FALSE(equal);

  // Not even its own freshly saved state counts as equal.
  std::vector<uint8_t> saved = SaveChunk();
  chunk.mSize = static_cast<uint32_t>(saved.size());
  chunk.mData = saved.data();
  equal = true;
  ASSERT_EQ(plug.CompareActiveChunk(&chunk, &equal), AAX_SUCCESS);
  // For these chunks the comparison always reports different.
  EXPECT_FALSE(equal);
  EXPECT_EQ(plug.CompareActiveChunk(nullptr, &equal), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(plug.CompareActiveChunk(&chunk, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(IPlugAAXTest, APresetRecallSendsEveryParameterAgainAsAUIChangeAndToTheHost)
{
  plug.SetParameterNormalizedValue("1", 0.25);
  // Stores the current values, the first parameter at -12 + 0.25 * 24 = -6, into the current
  // preset.
  plug.ModifyCurrentPreset("mine");
  plug.SetParameterNormalizedValue("1", 1.0);
  plug.changes.clear();
  controller.changed.clear();
  controller.log.clear();

  ASSERT_TRUE(plug.RestorePreset(0));
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), -6.0);
  std::vector<Change> expected;
  for (int i = 0; i < kNumTestParams; ++i) expected.push_back({i, iplug::kPresetRecall});
  for (int i = 0; i < kNumTestParams; ++i) expected.push_back({i, iplug::kUI});
  // Every parameter is reported first as kPresetRecall, then again as kUI, each pass in index
  // order.
  EXPECT_EQ(plug.changes, expected);
  EXPECT_EQ(controller.changed, (std::vector<std::pair<std::string, double>>{{"1", 0.25}, {"2", 0.5}, {"3", 0.25}}));
  // Each value reaches the host inside its own touch and release pair.
  EXPECT_EQ(controller.log, (std::vector<std::string>{"touch 1", "release 1", "touch 2", "release 2", "touch 3", "release 3"}));
}
} // namespace

// Subnormal numbers are flushed inside every render call, float or double, and the host gets its
// own control word back, status flags included.
TEST_F(IPlugAAXTest, RenderFlushesSubnormalsAndGivesTheHostItsControlWordBack)
{
  // Zero means the processor has no flush bits, so the test cannot run.
  const os::FloatControlWord flush = os::FlushDenormalsBits();
  if (flush == 0) GTEST_SKIP() << "no flush-to-zero control on this processor";
  std::vector<float> fin(64, 0.25f), foutL(64), foutR(64);
  std::vector<double> din(64, 0.25), doutL(64), doutR(64);
  const float* fi[2] = {fin.data(), fin.data()};
  float* fo[2] = {foutL.data(), foutR.data()};
  const double* di[2] = {din.data(), din.data()};
  double* dO[2] = {doutL.data(), doutR.data()};

  const os::FloatControlWord original = os::ReadFloatControl();
  // Rounding towards zero and no flushing: a word no default leaves behind.
  const os::FloatControlWord host = (original & ~flush) | 0x6000;
  // Each pass writes the host word again and clears controlInBlock, so the second pass cannot rely
  // on the first.
  for (bool useDouble : {false, true})
  {
    plug.controlInBlock = 0;
    os::WriteFloatControl(host);
    const AAX_Result result = useDouble ? plug.RenderAudio(di, dO, 64) : plug.RenderAudio(fi, fo, 64);
    const os::FloatControlWord after = os::ReadFloatControl();
    // The original word is restored before any ASSERT, so an early return cannot leave the test
    // thread in the host's mode.
    os::WriteFloatControl(original);
    ASSERT_EQ(result, AAX_SUCCESS);
    // After the call the control word equals the host's exactly, flags included.
    EXPECT_EQ(after, host) << (useDouble ? "double" : "float");
    EXPECT_EQ(plug.controlInBlock & flush, flush) << (useDouble ? "double" : "float");
    EXPECT_EQ(plug.controlInBlock & 0x6000, 0x6000u) << "the host's rounding is kept";
  }
}
