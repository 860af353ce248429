// Loads the Ombrelnogpu-aax module and drives it only through what a host can reach.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/plugin/aax/AAXModuleLoader.h"

namespace
{
using aaxtest::RecordingCollection;
using aaxtest::RecordingController;

// The one chunk id the plug-in saves its state under. RegistersTheEffect also passes it to
// getClassFactory as an id the module must refuse.
constexpr AAX_CTypeID kChunkID = AAX_FourCC("KS75");

// Each test gets a fresh module that is loaded and started before its body and shut down after it.
// The recording services member is built before SetUp runs, so it is already installed when
// startup is called.
class AAXModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // OMB_AAX_MODULE_PATH comes from the build. A failed load prints the library's own error text.
    // A fatal failure in SetUp keeps the test body from calling null entry points.
    ASSERT_TRUE(module.Load(OMB_AAX_MODULE_PATH)) << module.library.Error();
    // The module receives these services at start-up, so its failed assertions land in
    // services.notes.
    ASSERT_EQ(module.startup(&services), AAX_SUCCESS);
  }

  void TearDown() override
  {
    // TearDown runs even after SetUp failed, and shutdown can then still be null.
    if (module.shutdown) module.shutdown();
  }

  // Registers the module and creates one instance through its creation callback.
  std::unique_ptr<AAX_CEffectParameters> CreateInstance(RecordingCollection& collection)
  {
    // The creation callback exists only after a successful registration that added an effect;
    // otherwise callers get nullptr and ASSERT on it.
    EXPECT_EQ(module.registerPlugin(&collection), AAX_SUCCESS);
    if (!collection.effect) return nullptr;
    // The descriptor stores every callback untyped, so it is cast back to the creation signature
    // before the call.
    auto create = reinterpret_cast<AAX_CreateEffectParametersProc>(
      collection.effect->Proc(kAAX_ProcPtrID_Create_EffectParameters));
    if (!create) return nullptr;
    // The caller owns the instance; destroying it is what lets canUnloadNow succeed again.
    return std::unique_ptr<AAX_CEffectParameters>(create());
  }

  // Saves state the way a host does: first the size, then a buffer of that size for GetChunk to
  // fill.
  std::vector<uint8_t> SaveChunk(AAX_CEffectParameters& effect)
  {
    uint32_t size = 0;
    EXPECT_EQ(effect.GetChunkSize(kChunkID, &size), AAX_SUCCESS);
    std::vector<uint8_t> bytes(size);
    AAX_SPlugInChunk chunk;
    chunk.mSize = size;
    chunk.mData = bytes.data();
    EXPECT_EQ(effect.GetChunk(kChunkID, &chunk), AAX_SUCCESS);
    // GetChunk reports in mSize how many bytes it wrote, which may be fewer than the buffer holds.
    bytes.resize(chunk.mSize);
    return bytes;
  }

  aaxtest::AAXModule module;
  aaxtest::RecordingHostServices services;
};

TEST_F(AAXModuleTest, RegistersTheEffectThroughTheCollection)
{
  uint64_t version = 0;
  ASSERT_EQ(module.getSDKVersion(&version), AAX_SUCCESS);
  EXPECT_EQ(version, AAX_INTERFACE_VERSION);
  // A null output pointer is refused rather than written through.
  EXPECT_EQ(module.getSDKVersion(nullptr), AAX_ERROR_NULL_OBJECT);

  RecordingCollection collection;
  ASSERT_EQ(module.registerPlugin(&collection), AAX_SUCCESS);
  // The entry point must produce exactly the same call log as calling DescribeAAXEffects directly.
  EXPECT_EQ(collection.log.lines, aaxtest::ExpectedDescriptionLog());
  EXPECT_NE(collection.effect->Proc(kAAX_ProcPtrID_Create_EffectGUI), nullptr);
  EXPECT_EQ(module.registerPlugin(nullptr), AAX_ERROR_NULL_OBJECT);

  // factory starts out non-null, so reading nullptr afterwards shows that the module cleared it
  // for an unknown id.
  void* factory = &version;
  EXPECT_NE(module.getClassFactory(kChunkID, &factory), AAX_SUCCESS);
  EXPECT_EQ(factory, nullptr);
  // Component registration is not offered; any result other than success passes.
  EXPECT_NE(module.registerComponent(&collection, 0), AAX_SUCCESS);

  // Nothing but the entry points can be found.
  EXPECT_EQ(module.library.FindSymbol("_Z18DescribeAAXEffectsP15AAX_ICollection"), nullptr);
  // The lookups use the mangled names of the description and creation functions, so these
  // functions being exported would make the results non-null.
  EXPECT_EQ(module.library.FindSymbol("_Z25CreateAAXEffectParametersv"), nullptr);
}

TEST_F(AAXModuleTest, FailuresReachTheHostAsCodesAndAssertions)
{
  RecordingCollection failing;
  failing.log.failures["AddCategory"] = -5;
  // The AddCategory code comes back unchanged. It also raises three assertion notes, the same
  // count DescribeAAXEffects_test expects for this failure.
  EXPECT_EQ(module.registerPlugin(&failing), -5);
  // The assertion service installed at start-up is the module's.
  EXPECT_EQ(services.notes, std::vector<std::string>(3, "err == AAX_SUCCESS"));

  RecordingCollection throwing;
  throwing.throwOnNewDescriptor = true;
  // An exception thrown by the host's NewDescriptor does not leave the entry point; it is turned
  // into this result code.
  EXPECT_EQ(module.registerPlugin(&throwing), AAX_ERROR_UNKNOWN_EXCEPTION);
}

TEST_F(AAXModuleTest, CannotUnloadWhileAnInstanceLives)
{
  RecordingCollection collection;
  // With no instance alive, unloading is allowed. The checks after create and reset show that the
  // count of live instances goes up and back down.
  EXPECT_EQ(module.canUnloadNow(), AAX_SUCCESS);
  auto effect = CreateInstance(collection);
  ASSERT_NE(effect, nullptr);
  EXPECT_NE(module.canUnloadNow(), AAX_SUCCESS);
  effect.reset();
  EXPECT_EQ(module.canUnloadNow(), AAX_SUCCESS);
}

TEST_F(AAXModuleTest, AHostDrivesAnInstance)
{
  RecordingCollection collection;
  auto effect = CreateInstance(collection);
  ASSERT_NE(effect, nullptr);
  RecordingController controller;
  // The instance needs its controller before parameters or audio are touched; the controller
  // supplies 48000 Hz and stereo.
  ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);

  int32_t count = 0;
  ASSERT_EQ(effect->GetNumberOfParameters(&count), AAX_SUCCESS);
  // 31 parameters: the plug-in's own, plus "Master Bypass" last at index 30. The plug-in's own ids
  // are their one-based index, so index 29 is "30".
  EXPECT_EQ(count, 31);
  char id[32];
  ASSERT_EQ(effect->GetParameterIDFromIndex(30, id, sizeof(id)), AAX_SUCCESS);
  EXPECT_STREQ(id, "Master Bypass");
  ASSERT_EQ(effect->GetParameterIDFromIndex(29, id, sizeof(id)), AAX_SUCCESS);
  EXPECT_STREQ(id, "30");

  // Blocks of float and double audio, the second longer than the block size.
  for (int n : {256, 1024})
  {
    // Both channels read the same input buffer; only the left output is checked for non-finite
    // samples.
    std::vector<float> in(n, 0.1f), outL(n, 9.0f), outR(n, 9.0f);
    const float* i[2] = {in.data(), in.data()};
    float* o[2] = {outL.data(), outR.data()};
    ASSERT_EQ(effect->RenderAudio(i, o, n), AAX_SUCCESS);
    for (float v : outL) ASSERT_TRUE(std::isfinite(v));
  }
  // The double overload of RenderAudio, on a short block of 64 frames.
  std::vector<double> din(64, 0.1), doutL(64), doutR(64);
  const double* di[2] = {din.data(), din.data()};
  double* dO[2] = {doutL.data(), doutR.data()};
  ASSERT_EQ(effect->RenderAudio(di, dO, 64), AAX_SUCCESS);

  // The host's bypass passes the input through unchanged (no latency at 1x).
  ASSERT_EQ(effect->SetParameterNormalizedValue("Master Bypass", 1.0), AAX_SUCCESS);
  // EXPECT_EQ on the vectors demands bit-exact copies, not merely close values.
  ASSERT_EQ(effect->RenderAudio(di, dO, 64), AAX_SUCCESS);
  EXPECT_EQ(doutL, din);
  EXPECT_EQ(doutR, din);

  int32_t latency = -1;
  ASSERT_EQ(effect->GetSignalLatency(&latency), AAX_SUCCESS);
  // 1x oversampling adds no delay, which agrees with the bit-exact bypass above.
  EXPECT_EQ(latency, 0);
}

TEST_F(AAXModuleTest, ChunkSaveAndRestoreThroughTheHostCalls)
{
  RecordingCollection collection;
  auto effect = CreateInstance(collection);
  ASSERT_NE(effect, nullptr);
  RecordingController controller;
  ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);

  int32_t chunks = 0;
  ASSERT_EQ(effect->GetNumberOfChunks(&chunks), AAX_SUCCESS);
  EXPECT_EQ(chunks, 1);
  AAX_CTypeID chunkID = 0;
  ASSERT_EQ(effect->GetChunkIDFromIndex(0, &chunkID), AAX_SUCCESS);
  EXPECT_EQ(chunkID, kChunkID);
  // Both one past the single chunk and a negative index are out of range.
  EXPECT_EQ(effect->GetChunkIDFromIndex(1, &chunkID), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(effect->GetChunkIDFromIndex(-1, &chunkID), AAX_ERROR_INVALID_CHUNK_INDEX);

  // "Input Trim" and "Dry/Wet Mix" (parameters 24 and 30) to values away from their defaults.
  ASSERT_EQ(effect->SetParameterNormalizedValue("24", 0.8), AAX_SUCCESS);
  ASSERT_EQ(effect->SetParameterNormalizedValue("30", 0.25), AAX_SUCCESS);
  // The restore is checked against these read-back values, not 0.8 and 0.25, so only the round
  // trip is tested.
  double trim = 0.0, mix = 0.0;
  effect->GetParameterNormalizedValue("24", &trim);
  effect->GetParameterNormalizedValue("30", &mix);
  const std::vector<uint8_t> saved = SaveChunk(*effect);
  ASSERT_FALSE(saved.empty());

  // Both parameters are moved away from the saved values so that a restore shows up.
  ASSERT_EQ(effect->SetParameterNormalizedValue("24", 0.1), AAX_SUCCESS);
  ASSERT_EQ(effect->SetParameterNormalizedValue("30", 1.0), AAX_SUCCESS);

  // Wrong ids are refused and restore nothing.
  std::vector<uint8_t> copy = saved;
  AAX_SPlugInChunk chunk;
  chunk.mSize = static_cast<uint32_t>(copy.size());
  chunk.mData = copy.data();
  // An id one character off the real one, and the zero id.
  for (AAX_CTypeID wrong : {AAX_FourCC("KS76"), AAX_CTypeID{0}})
  {
    EXPECT_EQ(effect->SetChunk(wrong, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
    // size starts at 1, so reading 0 afterwards shows that a refused id clears the size output.
    uint32_t size = 1;
    EXPECT_EQ(effect->GetChunkSize(wrong, &size), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(size, 0u);
  }
  // Cleared so that the emptiness check below sees only reports caused by the damaged restores.
  controller.changed.clear();
  // So are states the plug-in cannot read: no bytes, someone else's bytes, a cut-off block.
  const std::vector<uint8_t> damaged[] = {{}, std::vector<uint8_t>(64, 0x5A),
                                          std::vector<uint8_t>(saved.begin(), saved.begin() + 20),
                                          std::vector<uint8_t>(saved.begin(), saved.begin() + saved.size() / 2)};
  // Taken by value so each case has its own writable bytes. The sizes printed on failure are 0,
  // 64, 20 and half the saved length.
  for (std::vector<uint8_t> bad : damaged)
  {
    AAX_SPlugInChunk badChunk;
    badChunk.mSize = static_cast<uint32_t>(bad.size());
    badChunk.mData = bad.data();
    EXPECT_EQ(effect->SetChunk(kChunkID, &badChunk), AAX_ERROR_INVALID_CHUNK_DATA) << bad.size();
  }
  // A refused chunk, even one partly read, reports no parameter change and leaves trim at 0.1.
  EXPECT_TRUE(controller.changed.empty());
  double v = 0.0;
  effect->GetParameterNormalizedValue("24", &v);
  EXPECT_NEAR(v, 0.1, 1e-9);

  controller.changed.clear();
  ASSERT_EQ(effect->SetChunk(kChunkID, &chunk), AAX_SUCCESS);
  effect->GetParameterNormalizedValue("24", &v);
  EXPECT_NEAR(v, trim, 1e-6);
  effect->GetParameterNormalizedValue("30", &v);
  EXPECT_NEAR(v, mix, 1e-6);
  // The host hears every parameter's value after a restore.
  ASSERT_EQ(controller.changed.size(), 30u);
  EXPECT_EQ(controller.changed[23].first, "24");
  EXPECT_NEAR(controller.changed[23].second, trim, 1e-6);

  bool equal = true;
  // equal starts true, so the false checked below must have been written by the call.
  ASSERT_EQ(effect->CompareActiveChunk(&chunk, &equal), AAX_SUCCESS);
  EXPECT_FALSE(equal);
}

TEST_F(AAXModuleTest, AnOversamplingChangeReachesTheHostAtTheNextBlockStartOnly)
{
  RecordingCollection collection;
  auto effect = CreateInstance(collection);
  ASSERT_NE(effect, nullptr);
  RecordingController controller;
  ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);
  // Latencies pushed during Initialize are dropped, so only the ones caused by the change are
  // counted.
  controller.latencies.clear();

  std::vector<float> in(512, 0.1f), outL(512), outR(512);
  const float* i[2] = {in.data(), in.data()};
  float* o[2] = {outL.data(), outR.data()};
  // One block runs first, so the oversampling change falls between two blocks.
  ASSERT_EQ(effect->RenderAudio(i, o, 512), AAX_SUCCESS);

  // "OS Off/2x/4x" (id "3") to 2x.
  ASSERT_EQ(effect->SetParameterNormalizedValue("3", 0.5), AAX_SUCCESS);
  // Timer ticks alone neither push a latency nor change what GetSignalLatency reports.
  for (int tick = 0; tick < 5; ++tick) ASSERT_EQ(effect->TimerWakeup(), AAX_SUCCESS);
  EXPECT_TRUE(controller.latencies.empty());
  int32_t latency = -1;
  effect->GetSignalLatency(&latency);
  EXPECT_EQ(latency, 0);

  // The next block start pushes exactly one positive latency, and GetSignalLatency then gives that
  // same value.
  ASSERT_EQ(effect->RenderAudio(i, o, 512), AAX_SUCCESS);
  ASSERT_EQ(controller.latencies.size(), 1u);
  EXPECT_GT(controller.latencies[0], 0);
  effect->GetSignalLatency(&latency);
  EXPECT_EQ(latency, controller.latencies[0]);

  // The same latency again pushes nothing; back to 1x pushes 0 at the next block.
  ASSERT_EQ(effect->RenderAudio(i, o, 512), AAX_SUCCESS);
  // The unchanged latency is not pushed a second time.
  EXPECT_EQ(controller.latencies.size(), 1u);
  ASSERT_EQ(effect->SetParameterNormalizedValue("3", 0.0), AAX_SUCCESS);
  effect->TimerWakeup();
  // Switching back to 1x is also held back over a timer tick until the next block, which pushes 0.
  EXPECT_EQ(controller.latencies.size(), 1u);
  ASSERT_EQ(effect->RenderAudio(i, o, 512), AAX_SUCCESS);
  EXPECT_EQ(controller.latencies.back(), 0);
}
} // namespace
