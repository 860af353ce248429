// Resident memory per plug-in instance: a number of instances at 48 kHz and a block size, with
// oversampling off and at 4x; prints the growth of the process's resident set per instance. Then
// the peak resident set of a process that hosts one instance at 4x, per rate and meter type, and
// of one that hosts one instance whose editor is never opened or opened once.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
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

// The process's peak resident set (VmHWM) in MB.
double PeakResidentMegabytes()
{
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key)
  {
    if (key == "VmHWM:")
    {
      long kb = 0;
      status >> kb;
      return static_cast<double>(kb) / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0.0;
}

// One instance as a host brings it up: reset to the rate, 4x, the meter type, then a second of
// audio so that every buffer the meters run on is touched.
void RunOneInstance(double rate, int meterType)
{
  constexpr int kBlock = 512;
  Ombrelnogpu* plugin = CreatePluginInstance(iplug::InstanceInfo{});
  iplug::testing::HostHarness host{std::unique_ptr<iplug::IPlugAPIBase>(plugin)};
  host.Reset(rate, kBlock);
  host.SetParamPlainFromHost(kProc_oversampling, 2);
  host.SetParamPlainFromHost(kMeter_mode, meterType);
  std::vector<double> inL(kBlock, 0.25), inR(kBlock, -0.25), outL(kBlock), outR(kBlock);
  for (int done = 0; done < static_cast<int>(rate); done += kBlock)
    host.ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
}

// The process's resident set now, in MB.
double ResidentMegabytes() { return static_cast<double>(ResidentBytes()) / (1024.0 * 1024.0); }

// One instance at 48 kHz, block 512, a second of audio; then, when asked, the editor opened until
// its first frame is drawn (as a host shows it), and closed.
void RunOneInstanceWithEditor(bool openEditor)
{
  constexpr int kBlock = 512;
  Ombrelnogpu* plugin = CreatePluginInstance(iplug::InstanceInfo{});
  iplug::testing::HostHarness host{std::unique_ptr<iplug::IPlugAPIBase>(plugin)};
  host.Reset(48000.0, kBlock);
  std::vector<double> inL(kBlock, 0.25), inR(kBlock, -0.25), outL(kBlock), outR(kBlock);
  for (int done = 0; done < 48000; done += kBlock)
    host.ProcessBlock(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
  if (openEditor)
  {
    if (!host.OpenEditor()) std::printf("  (the editor did not open)\n");
    host.DrawFrame();
    host.CloseEditor();
  }
}

template <class Fn>
void InFreshProcess(Fn&& fn)
{
  std::fflush(stdout);
  if (fork() == 0)
  {
    fn();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  wait(&status);
}
} // namespace

int main(int argc, char** argv)
{
  const int count = argc > 1 ? std::atoi(argv[1]) : 10;
  std::printf("resident memory per instance at 48 kHz (%d instances each):\n", count);
  for (int block : {512, 4096})
    for (int osMode : {0, 2})
      // Each configuration in a fresh process, so no freed memory of another is reused.
      InFreshProcess([&] {
        std::printf("  block %4d, oversampling %s: %.1f MB\n", block, osMode == 0 ? "off" : "4x ",
                    MegabytesPerInstance(block, osMode, count));
      });

  std::printf("peak resident memory of a process with one instance at 4x, block 512:\n");
  InFreshProcess([] { std::printf("  no instance: %.1f MB\n", PeakResidentMegabytes()); });
  for (double rate : {48000.0, 192000.0})
    for (int meterType : {kMeterVu, kMeterEbuSl})
      InFreshProcess([&] {
        RunOneInstance(rate, meterType);
        std::printf("  %6.0f Hz, %-6s: %.1f MB\n", rate, meterType == kMeterVu ? "VU" : "EBU SL",
                    PeakResidentMegabytes());
      });
  std::printf("one instance at 48 kHz, block 512: peak / resident at the end\n");
  for (bool openEditor : {false, true})
    InFreshProcess([&] {
      RunOneInstanceWithEditor(openEditor);
      std::printf("  editor %-12s: %.1f MB / %.1f MB\n", openEditor ? "opened once" : "never opened",
                  PeakResidentMegabytes(), ResidentMegabytes());
    });
  return 0;
}
