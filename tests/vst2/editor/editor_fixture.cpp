/*
 * Supplies the editor test fixture: a shared Xvfb server and a loaded VST 2 library per test
 * program, plus an X client per test. It builds hosts that show the plug-in's editor, program
 * chunks with a chosen GUI Scale, window screenshots, and headless renders through a separate
 * tool. SetUpTestSuite must run before SetUp, which asserts that both shared pieces exist;
 * TearDown fails the test if the X error count rose during it. State files and images go under
 * RenderPath.
 */
#include "EditorFixture.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/iplug/graphics/x11/testing/PngFile.h"

// Declared for posix_spawnp, so the render tool inherits this program's environment.
extern char** environ;

namespace editortest
{
namespace xt = iplug::igraphics::x11::testing;

std::unique_ptr<xt::XvfbServer> EditorTest::server;
vst2host::Vst2Library* EditorTest::library = nullptr;

int XErrors() { return xt::RecordedXErrors(); }
std::string LastXError() { return xt::LastXError(); }

void EditorTest::SetUpTestSuite()
{
  // Started only when absent, and the error recorder is installed each time a server is started
  // here.
  if (!server)
  {
    server = std::make_unique<xt::XvfbServer>();
    ASSERT_TRUE(server->Start()) << "Xvfb did not start";
    xt::InstallXErrorRecorder();
  }
  // Loaded once and never released: TearDownTestSuite resets only the server, so a later suite
  // restarts Xvfb but reuses this library.
  if (!library)
  {
    library = new vst2host::Vst2Library;
    ASSERT_TRUE(library->Load(OMB_VST2_LIBRARY)) << library->Error();
  }
}

void EditorTest::TearDownTestSuite() { server.reset(); }

void EditorTest::SetUp()
{
  ASSERT_TRUE(server && library);
  ASSERT_TRUE(client.Open()) << client.Error();
  // Taken at the start and compared in TearDown, so only X errors raised during this test fail it.
  errorsBefore = XErrors();
}

void EditorTest::TearDown() { EXPECT_EQ(XErrors(), errorsBefore) << LastXError(); }

std::unique_ptr<EditorHost> EditorTest::MakeHost(Vst2EditorSession::Options options, bool canSizeWindow,
                                                 const std::vector<uint8_t>& state)
{
  auto host = std::make_unique<EditorHost>();
  vst2host::HostInfo info;
  info.canSizeWindow = canSizeWindow;
  // ConnectHost gets the address of host->connected before the instance exists; that field stays
  // null until the session is built below.
  Vst2EditorSession::ConnectHost(info, &host->connected);
  host->plug = vst2host::Vst2Instance::Create(*library, info);
  if (!host->plug) return nullptr;
  host->plug->Open();
  host->plug->Start();
  // If SetChunk refuses the given chunk, the whole host comes back null.
  if (!state.empty() && !host->plug->SetChunk(true, state)) return nullptr;
  host->session = std::make_unique<Vst2EditorSession>(*host->plug, client, options);
  host->connected = host->session.get();
  return host;
}

std::vector<uint8_t> EditorTest::StateWithScale(double scale)
{
  auto fresh = vst2host::Vst2Instance::Create(*library);
  fresh->Open();
  std::vector<uint8_t> chunk = fresh->GetChunk(true);
  fresh->Close();
  // Program chunk: 8 bytes of framing, then the state block (sizes little-endian; see the
  // plug-in's state block layout): 4 "RIFF", outer size, version, "KNCM", "KNCS", inner size,
  // version, text length, text.
  constexpr size_t kBlock = 8, kText = kBlock + 32;
  // A chunk too short to hold the block header yields an empty state.
  if (chunk.size() < kText) return {};
  uint32_t textLength = 0;
  std::memcpy(&textLength, chunk.data() + kBlock + 28, 4);
  std::string text(chunk.begin() + kText, chunk.begin() + kText + textLength);
  char value[32];
  std::snprintf(value, sizeof(value), "%g", scale);
  // Only the GUI Scale attribute's value is replaced; for example, a scale of 1.5 is written by %g
  // as "1.5".
  text = std::regex_replace(text, std::regex("name=\"GUI Scale\" val=\"[^\"]*\""),
                            std::string("name=\"GUI Scale\" val=\"") + value + "\"");
  std::vector<uint8_t> out(chunk.begin(), chunk.begin() + kText);
  out.insert(out.end(), text.begin(), text.end());
  auto put = [&out](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  const auto length = static_cast<uint32_t>(text.size());
  // The inner size counts the version, the text length field and the text, so it is 8 + length.
  // Odd sizes get a pad byte, as RIFF chunks do: 101 text bytes give an inner size of 109, one pad
  // byte, a 142-byte out, and an outer size of 142 - 16 = 126.
  const uint32_t inner = 8 + length;
  if (inner % 2) out.push_back(0);
  // The outer size covers everything after its own field, including any inner pad, so it is
  // computed after that pad is added.
  const auto outer = static_cast<uint32_t>(out.size() - kBlock - 8);
  if (outer % 2) out.push_back(0);
  put(kBlock + 4, outer);
  put(kBlock + 20, inner);
  put(kBlock + 28, length);
  return out;
}

std::vector<uint32_t> EditorTest::Screenshot(EditorHost& host)
{
  // Parks the pointer at a fixed position and lets the session run 60 ms before the capture.
  client.MovePointer(1599, 1399);
  host.session->Wait(60);
  const unsigned long window = host.session->EditorWindow();
  // With no editor window there are no pixels to capture.
  if (!window) return {};
  return client.Screenshot(window, host.session->Width(), host.session->Height());
}

std::string EditorTest::RenderPath(const std::string& name)
{
  const char* root = std::getenv("OMB_RENDER_DIR");
  // An unset or empty OMB_RENDER_DIR falls back to the build's default. mkdir makes one level per
  // call, so the root comes first, then vst2_editor; a folder that already exists is left as it
  // is.
  std::string dir = std::string(root && *root ? root : OMB_DEFAULT_RENDER_DIR) + "/vst2_editor";
  ::mkdir((dir.substr(0, dir.rfind('/'))).c_str(), 0755);
  ::mkdir(dir.c_str(), 0755);
  return dir + "/" + name;
}

std::vector<uint32_t> EditorTest::HeadlessRender(const std::vector<uint8_t>& state, double scale, int& width,
                                                 int& height, const std::string& pngName)
{
  const std::string statePath = RenderPath(pngName + ".state");
  {
    std::ofstream out(statePath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
  }
  const std::string png = RenderPath(pngName);
  char scaleText[32];
  std::snprintf(scaleText, sizeof(scaleText), "%g", scale);
  // An emulator the build runs its programs under comes first.
  std::vector<std::string> args;
  // The emulator setting is split on whitespace into leading words; an empty setting adds none.
  std::istringstream emulator(OMB_TOOL_EMULATOR);
  for (std::string word; emulator >> word;) args.push_back(word);
  args.insert(args.end(), {OMB_EDITOR_RENDER, "--state", statePath, "--scale", scaleText, png});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's descriptor 1 opens /dev/null write-only, which discards the tool's standard output
  // while standard error stays inherited.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01 /*O_WRONLY*/, 0);
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A spawn failure, a wait that returns another pid, death by signal, or a nonzero exit each give
  // an empty result.
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<uint32_t> pixels;
  // width and height come from the PNG the tool wrote.
  if (!xt::ReadPng(png, pixels, width, height)) return {};
  return pixels;
}
} // namespace editortest
