// Resident memory per plug-in instance: a number of instances at 48 kHz and a block size, with
// oversampling off and at 4x; prints the growth of the process's resident set per instance.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/iplug/testing/HostHarness.h"
#include "plugin/Ombrelnogpu.h"

namespace
{
long ResidentBytes()
{
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

double MegabytesPerInstance(int block, int osMode, int count)
{
  std::vector<std::unique_ptr<iplug::testing::HostHarness>> hosts;
  const long before = ResidentBytes();
  for (int i = 0; i < count; ++i)
  {
    Ombrelnogpu* plugin = CreatePluginInstance(iplug::InstanceInfo{});
    hosts.push_back(std::make_unique<iplug::testing::HostHarness>(std::unique_ptr<iplug::IPlugAPIBase>(plugin)));
    hosts.back()->Reset(48000.0, block);
    hosts.back()->SetParamPlainFromHost(kProc_oversampling, osMode);
  }
  const long after = ResidentBytes();
  return static_cast<double>(after - before) / count / (1024.0 * 1024.0);
}
} // namespace

int main(int argc, char** argv)
{
  const int count = argc > 1 ? std::atoi(argv[1]) : 10;
  std::printf("resident memory per instance at 48 kHz (%d instances each):\n", count);
  for (int block : {512, 4096})
    for (int osMode : {0, 2})
    {
      // Each configuration in a fresh process, so no freed memory of another is reused.
      std::fflush(stdout);
      if (fork() == 0)
      {
        std::printf("  block %4d, oversampling %s: %.1f MB\n", block, osMode == 0 ? "off" : "4x ",
                    MegabytesPerInstance(block, osMode, count));
        std::fflush(stdout);
        _exit(0);
      }
      int status = 0;
      wait(&status);
    }
  return 0;
}
