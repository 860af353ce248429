/*
 * Runs the editor mode of the vst2host command line. It parses its options, opens an X11 test
 * client, then creates, opens and starts a plug-in instance and optionally loads a program chunk.
 * Next it opens the editor in a session, runs a script of actions and screenshots against it, and
 * closes the session. Afterwards it may save the state, prints the host log, closes the plug-in
 * and counts X errors. The exit status is 0 only with no script failure, no failed save and no X
 * error.
 */
#include "tools/vst2host/cli/EditorMode.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/iplug/graphics/x11/testing/PngFile.h"
#include "tools/vst2host/editor/EditorScript.h"

namespace vst2host
{
namespace
{
namespace xt = iplug::igraphics::x11::testing;

struct EditorOptions
{
  HostInfo host;
  std::string state, script, saveState, screenshot;
  Vst2EditorSession::Options session;
};

// Options are read from index first on; an unknown option, or one whose value is missing because
// it comes last, fails the whole parse.
bool Parse(int argc, char** argv, int first, EditorOptions& o)
{
  for (int i = first; i < argc; ++i)
  {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--host" && hasValue)
      o.host.productName = argv[++i];
    else if (arg == "--state" && hasValue)
      o.state = argv[++i];
    else if (arg == "--script" && hasValue)
      o.script = argv[++i];
    else if (arg == "--save-state" && hasValue)
      o.saveState = argv[++i];
    else if (arg == "--screenshot" && hasValue)
      o.screenshot = argv[++i];
    else if (arg == "--no-idle")
      o.session.idle = false;
    else if (arg == "--no-size-window")
      o.host.canSizeWindow = false;
    else if (arg == "--destroy-parent-first")
      o.session.destroyParentFirst = true;
    else
      return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::string& out)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void PrintLog(const HostLog& log)
{
  for (const auto& a : log.automations) std::printf("host: automate %d %.6f\n", a.index, a.value);
  // Decodes the log's signed encoding: 1 prints as begin 0 and -3 as end 2.
  for (int e : log.editOrder) std::printf("host: %s %d\n", e > 0 ? "begin" : "end", e > 0 ? e - 1 : -e - 1);
  for (const auto& s : log.sizeWindows) std::printf("host: size window %d x %d\n", s.width, s.height);
  for (const auto& c : log.canDos) std::printf("host: can do \"%s\"\n", c.c_str());
  std::printf("host: %zu callbacks\n", log.opcodes.size());
}
} // namespace

int EditorMode(const Vst2Library& library, int argc, char** argv, int first)
{
  EditorOptions o;
  if (!Parse(argc, argv, first, o))
  {
    std::fprintf(stderr, "vst2host: bad editor options\n");
    // A bad option line exits with 64, apart from the status 1 used for runtime failures.
    return 64;
  }
  xt::InstallXErrorRecorder();
  xt::X11TestClient client;
  if (!client.Open())
  {
    std::fprintf(stderr, "vst2host: %s\n", client.Error().c_str());
    return 1;
  }
  Vst2EditorSession* sessionPtr = nullptr;
  // Called before Create, which takes its own copy of o.host, with the address of sessionPtr,
  // which points at the session only while it lives.
  Vst2EditorSession::ConnectHost(o.host, &sessionPtr);
  auto plug = Vst2Instance::Create(library, o.host);
  if (!plug)
  {
    std::fprintf(stderr, "vst2host: the library made no instance\n");
    return 1;
  }
  plug->Open();
  plug->Start();
  if (!o.state.empty())
  {
    std::string bytes;
    // A file that cannot be read and a SetChunk result of 0 are both reported as a state the
    // plug-in does not take.
    if (!ReadFile(o.state, bytes) || !plug->SetChunk(true, std::vector<uint8_t>(bytes.begin(), bytes.end())))
    {
      std::fprintf(stderr, "vst2host: %s: not a state the plug-in takes\n", o.state.c_str());
      return 1;
    }
  }
  int failures = 0;
  {
    Vst2EditorSession session(*plug, client, o.session);
    // Every exit from this scope sets sessionPtr back to null before the session is destroyed.
    sessionPtr = &session;
    if (!session.Open())
    {
      std::fprintf(stderr, "vst2host: the editor did not open\n");
      sessionPtr = nullptr;
      return 1;
    }
    std::printf("editor: %d x %d\n", session.Width(), session.Height());
    // A screenshot fails when the editor has no window or the PNG cannot be written.
    auto shoot = [&](const std::string& path) {
      const unsigned long window = session.EditorWindow();
      return window && xt::WritePng(path, client.Screenshot(window, session.Width(), session.Height()),
                                    session.Width(), session.Height());
    };
    EditorScript script(*plug, session, client, shoot);
    if (!o.script.empty())
    {
      std::string text;
      if (!ReadFile(o.script, text))
      {
        std::fprintf(stderr, "vst2host: cannot read %s\n", o.script.c_str());
        sessionPtr = nullptr;
        return 1;
      }
      script.RunText(text);
    }
    // The --screenshot file is taken after the script has run, as one more script line.
    if (!o.screenshot.empty()) script.RunLine("screenshot " + o.screenshot);
    for (const std::string& f : script.Failures()) std::fprintf(stderr, "failed: %s\n", f.c_str());
    failures = static_cast<int>(script.Failures().size());
    session.Close();
    sessionPtr = nullptr;
  }
  // The state is saved after the editor has closed, as a program chunk like the one --state loads.
  if (!o.saveState.empty())
  {
    const auto chunk = plug->GetChunk(true);
    std::ofstream out(o.saveState, std::ios::binary);
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    // A failed write counts as a failure, so the exit status becomes 1.
    if (!out) ++failures;
  }
  PrintLog(plug->Log());
  plug->Close();
  // Sync runs before the count so X errors caused by closing the plug-in are recorded too.
  client.Sync();
  const int xErrors = xt::RecordedXErrors();
  if (xErrors) std::fprintf(stderr, "X errors: %d, last: %s\n", xErrors, xt::LastXError().c_str());
  return failures == 0 && xErrors == 0 ? 0 : 1;
}
} // namespace vst2host
