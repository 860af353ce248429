#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/vst2host/editor/Vst2EditorSession.h"

namespace vst2host
{
// Runs an editor script, one command a line ('#' starts a comment). Points are editor pixels,
// multiplied by the current scale (rect width / 468) and rounded to window pixels:
//   move x y | press|release [right] [shift] [ctrl] [alt] | click x y [mods] | dclick x y
//   drag x y dx dy [steps] [mods] | wheel x y n | key KEYSYM [mods] | text STRING
//   vstkey CHAR VKEY [=RESULT] | wait ms | expect-param idx value [tol] | expect-rect bottom right
//   expect-log size-window W H | expect-log no-size-window | expect-log edit IDX
//   expect-log no-edit | screenshot FILE | close | reopen
// Every step lets the editor run for a while (editor-idle every 20 ms). Failures are collected,
// the run goes on.
class EditorScript
{
public:
  using Screenshot = std::function<bool(const std::string& path)>;
  EditorScript(Vst2Instance& plug, Vst2EditorSession& session, iplug::igraphics::x11::testing::X11TestClient& client,
               Screenshot screenshot);

  bool RunLine(const std::string& line);
  bool RunText(const std::string& text);
  const std::vector<std::string>& Failures() const { return mFailures; }

private:
  bool Fail(const std::string& why);
  int ToWindow(double editorPixels) const;
  unsigned Modifiers(const std::vector<std::string>& words, size_t from) const;
  void Settle();

  Vst2Instance& mPlug;
  Vst2EditorSession& mSession;
  iplug::igraphics::x11::testing::X11TestClient& mClient;
  Screenshot mScreenshot;
  std::vector<std::string> mFailures;
  size_t mLogMark = 0;   // edits logged before the last expect-log edit
};
} // namespace vst2host
