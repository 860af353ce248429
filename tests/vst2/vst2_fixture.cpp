/*
 * Loads the built plug-in library once for all tests, gives each test a fresh instance that is
 * already opened and started, and builds stereo impulse inputs for the latency tests.
 */
#include "tests/vst2/Vst2Fixture.h"

// Loaded once and never unloaded, as the threads that ran the plug-in keep its thread-local state.
vst2host::Vst2Library& BuiltLibrary()
{
  // The lambda runs only on the first call. A failed load is recorded as a test failure but still
  // returns the library.
  static vst2host::Vst2Library& library = *[] {
    auto* lib = new vst2host::Vst2Library;
    if (!lib->Load(OMB_VST2_LIBRARY)) ADD_FAILURE() << lib->Error();
    return lib;
  }();
  return library;
}

std::unique_ptr<vst2host::Vst2Instance> Vst2Test::Make(const std::string& host, int blockSize)
{
  vst2host::HostInfo info;
  info.productName = host;
  info.blockSize = blockSize;
  auto instance = vst2host::Vst2Instance::Create(BuiltLibrary(), info);
  if (!instance) return nullptr;
  // Open and then Start, so every instance a test gets is ready to process.
  instance->Open();
  instance->Start();
  return instance;
}

void Vst2Test::SetUp()
{
  plug = Make();
  ASSERT_NE(plug, nullptr);
}

std::vector<std::vector<float>> Impulse(int frames, int at)
{
  std::vector<std::vector<float>> in(2, std::vector<float>(static_cast<size_t>(frames), 0.0f));
  // The two channels use different amplitudes and signs, so a channel swap would show.
  in[0][static_cast<size_t>(at)] = 0.5f;
  in[1][static_cast<size_t>(at)] = -0.25f;
  return in;
}
