#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"

// The built VST 2 library, loaded once per test program, as a host loads it.
vst2host::Vst2Library& BuiltLibrary();

// One opened and started instance of the built library.
class Vst2Test : public ::testing::Test
{
protected:
  std::unique_ptr<vst2host::Vst2Instance> Make(const std::string& host = "Ombrelnogpu host harness",
                                               int blockSize = 512);
  void SetUp() override;

  std::unique_ptr<vst2host::Vst2Instance> plug;
};

// Parameter indices the tests use, as the host knows them.
enum : int
{
  kParamOversampling = 2,
  kParamBypass = 3,
  kParamClipOn = 4,
  kParamSatOn = 15,
  kParamSatMode = 17,
  kParamSatStages = 18,
};

std::vector<std::vector<float>> Impulse(int frames, int at);
