/*
 * Runs text scripts that drive a plug-in editor through a simulated X11 input client and check the
 * results. Each line loses its '#' comment, is split into words and dispatched on its first word.
 * Pointer, key and wheel steps go through the client. Key events to the plug-in, parameter checks
 * and log checks go through the Vst2Instance, and size checks go through the session. Every step
 * waits on the session so the editor keeps idling. A failure is appended to mFailures and the run
 * goes on; mLogMark carries state from one expect-log edit check to the next.
 */
#include "tools/vst2host/editor/EditorScript.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vst2host
{
namespace
{
using Client = iplug::igraphics::x11::testing::X11TestClient;

std::vector<std::string> Words(const std::string& line)
{
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

double Number(const std::string& text, bool& ok)
{
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // ok only ever goes from true to false, so one bad number spoils the whole line. The text must
  // be consumed entirely and be finite: "12px" and "" both fail.
  ok = ok && end && *end == '\0' && end != text.c_str() && std::isfinite(v);
  return v;
}

// The X keysym name of a character typed with `text`.
std::string KeysymOf(char c)
{
  switch (c)
  {
  case '-': return "minus";
  case '+': return "plus";
  case '.': return "period";
  case ',': return "comma";
  case ' ': return "space";
  default: return std::string(1, c);
  }
}
} // namespace

EditorScript::EditorScript(Vst2Instance& plug, Vst2EditorSession& session, Client& client, Screenshot screenshot)
  : mPlug(plug), mSession(session), mClient(client), mScreenshot(std::move(screenshot))
{
}

bool EditorScript::Fail(const std::string& why)
{
  mFailures.push_back(why);
  return false;
}

int EditorScript::ToWindow(double editorPixels) const
{
  // With a scale of 2 (a rect 936 wide), 100.3 editor pixels becomes 200.6 and rounds to 201.
  return static_cast<int>(std::lround(editorPixels * mSession.Scale()));
}

unsigned EditorScript::Modifiers(const std::vector<std::string>& words, size_t from) const
{
  unsigned mods = 0;
  // Words that are not modifier names are ignored, so in "click 10 20 right shift" the word
  // "right" is skipped and only shift is set.
  for (size_t i = from; i < words.size(); ++i)
  {
    if (words[i] == "shift") mods |= Client::kShift;
    if (words[i] == "ctrl") mods |= Client::kControl;
    if (words[i] == "alt") mods |= Client::kAlt;
  }
  return mods;
}

void EditorScript::Settle() { mSession.Wait(60); }

bool EditorScript::RunText(const std::string& text)
{
  std::istringstream in(text);
  bool ok = true;
  // RunLine is evaluated before the && so that every line still runs after an earlier failure.
  for (std::string line; std::getline(in, line);) ok = RunLine(line) && ok;
  return ok;
}

bool EditorScript::RunLine(const std::string& line)
{
  const auto w = Words(line.substr(0, line.find('#')));
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  bool ok = true;
  // A missing word clears ok and gives 0.0, so a short line is reported as bad instead of being
  // read out of range.
  auto num = [&](size_t i) { return i < w.size() ? Number(w[i], ok) : (ok = false, 0.0); };

  if (cmd == "move" || cmd == "click" || cmd == "dclick" || cmd == "wheel" || cmd == "drag")
  {
    const int x = ToWindow(num(1)), y = ToWindow(num(2));
    if (!ok) return Fail("bad line: " + line);
    mClient.MovePointer(x, y);
    Settle();
    // The fourth word "right" picks button 3; any other word leaves button 1.
    if (cmd == "click")
      mClient.Click(w.size() > 3 && w[3] == "right" ? 3 : 1, Modifiers(w, 3));
    else if (cmd == "dclick")
    {
      mClient.Click(1);
      mClient.Click(1);
    }
    else if (cmd == "wheel")
    {
      const int n = static_cast<int>(num(3));
      // A positive n clicks button 4 and a negative n clicks button 5, |n| times; the value is
      // truncated, so "-2.7" gives two clicks of button 5.
      for (int i = 0; i < std::abs(n); ++i) mClient.Click(n > 0 ? 4 : 5);
    }
    else if (cmd == "drag")
    {
      const double dx = num(3) * mSession.Scale(), dy = num(4) * mSession.Scale();
      // A fifth argument counts as steps only if it starts with a digit; otherwise 10 steps are
      // used and that word is read as a modifier instead.
      const int steps = w.size() > 5 && std::isdigit(static_cast<unsigned char>(w[5][0])) ? std::atoi(w[5].c_str()) : 10;
      if (!ok || steps <= 0) return Fail("bad line: " + line);
      const unsigned mods = Modifiers(w, 5);
      mClient.Button(1, true, mods);
      Settle();
      // Relative motion: the plug-in may warp a locked pointer back after each step.
      int doneX = 0, doneY = 0;
      for (int i = 1; i <= steps; ++i)
      {
        // Each step moves toward a rounded cumulative target, so the moves add up to exactly
        // lround(dx). For dx 10 in 3 steps the targets are 3, 7, 10 and the moves are 3, 4, 3.
        const int tx = static_cast<int>(std::lround(dx * i / steps)), ty = static_cast<int>(std::lround(dy * i / steps));
        mClient.MovePointerBy(tx - doneX, ty - doneY);
        doneX = tx;
        doneY = ty;
        mSession.Wait(20);
      }
      mClient.Button(1, false, mods);
    }
    Settle();
    return true;
  }
  if (cmd == "press" || cmd == "release")
  {
    // The button is pressed or released wherever the pointer already is; the pointer is not moved.
    mClient.Button(w.size() > 1 && w[1] == "right" ? 3 : 1, cmd == "press", Modifiers(w, 1));
    Settle();
    return true;
  }
  if (cmd == "key")
  {
    if (w.size() < 2 || !mClient.Key(w[1], Modifiers(w, 2))) return Fail("unknown key: " + line);
    Settle();
    return true;
  }
  if (cmd == "text")
  {
    // The raw line is used, so everything after the word and one separator is typed, inner spaces
    // and '#' included.
    const std::string text = line.substr(line.find("text") + 5);
    for (char c : text)
      if (!mClient.Key(KeysymOf(c))) return Fail("cannot type: " + line);
    Settle();
    return true;
  }
  if (cmd == "vstkey")
  {
    if (w.size() < 3) return Fail("bad line: " + line);
    // A one-character word stands for its own byte code and longer words are parsed as numbers, so
    // "A" gives 65 and "65" gives 65, but "7" gives 55.
    const int character = w[1].size() == 1 ? static_cast<unsigned char>(w[1][0]) : static_cast<int>(num(1));
    const intptr_t vkey = static_cast<intptr_t>(num(2));
    if (!ok) return Fail("bad line: " + line);
    // Both events go straight through the dispatcher, not through X. The two results are compared
    // only when "=N" follows.
    const intptr_t down = mPlug.Dispatch(vst2::kEffEditKeyDown, character, vkey);
    const intptr_t up = mPlug.Dispatch(vst2::kEffEditKeyUp, character, vkey);
    Settle();
    if (w.size() > 3 && w[3].size() > 1 && w[3][0] == '=')
    {
      const intptr_t expected = std::atoi(w[3].c_str() + 1);
      if (down != expected || up != expected)
        return Fail(line + ": key down " + std::to_string(down) + ", key up " + std::to_string(up));
    }
    return true;
  }
  if (cmd == "wait")
  {
    const double ms = num(1);
    if (!ok || ms < 0) return Fail("bad line: " + line);
    mSession.Wait(static_cast<int>(ms));
    return true;
  }
  if (cmd == "expect-param")
  {
    const int idx = static_cast<int>(num(1));
    const double value = num(2);
    // Without a tolerance argument, the parameter must lie within 0.0005 of the expected value.
    const double tol = w.size() > 3 ? num(3) : 0.0005;
    if (!ok || idx < 0 || idx >= mPlug.Effect().numParams) return Fail("bad line: " + line);
    const double got = mPlug.GetParameter(idx);
    if (std::fabs(got - value) > tol) return Fail(line + ": parameter " + std::to_string(idx) + " is " + std::to_string(got));
    return true;
  }
  if (cmd == "expect-rect")
  {
    int width = 0, height = 0;
    bool nullRect = true;
    const intptr_t r = mSession.GetRect(width, height, nullRect);
    // Get rect must return 1; then the height is checked against the first argument and the width
    // against the second.
    if (!ok || r != 1 || height != static_cast<int>(num(1)) || width != static_cast<int>(num(2)))
      return Fail(line + ": rect " + std::to_string(height) + " x " + std::to_string(width));
    return true;
  }
  if (cmd == "expect-log")
  {
    const HostLog log = mPlug.Log();
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "size-window")
    {
      const int width = static_cast<int>(num(2)), height = static_cast<int>(num(3));
      for (const auto& s : log.sizeWindows)
        if (s.width == width && s.height == height) return true;
      return Fail(line + ": not sent");
    }
    if (what == "no-size-window") return log.sizeWindows.empty() ? true : Fail(line + ": sent");
    if (what == "edit" || what == "no-edit")
    {
      // Begin, automate, end of the parameter since the last expect-log edit.
      const int idx = what == "edit" ? static_cast<int>(num(2)) : -1;
      bool begin = false, end = false;
      for (size_t i = mLogMark; i < log.editOrder.size(); ++i)
      {
        // An entry equal to idx + 1 marks a begin, and an end counts only when -(idx + 1) comes
        // after a begin. For idx 3, the entries 4, -4 pass, but -4, 4 do not.
        begin = begin || log.editOrder[i] == idx + 1;
        end = end || (begin && log.editOrder[i] == -(idx + 1));
      }
      const bool anyEdit = log.editOrder.size() > mLogMark;
      // The mark advances for both edit and no-edit, so the next check sees only entries logged
      // after this one.
      mLogMark = log.editOrder.size();
      if (what == "no-edit") return anyEdit ? Fail(line + ": the host saw an edit") : true;
      bool automated = false;
      // Automations are searched over the whole log, not just since the mark.
      for (const auto& a : log.automations) automated = automated || a.index == idx;
      return begin && end && automated ? true : Fail(line + ": no begin, automate, end");
    }
    return Fail("bad line: " + line);
  }
  if (cmd == "screenshot")
  {
    if (w.size() < 2) return Fail("bad line: " + line);
    // The pointer leaves the window and a frame passes, so no hover shows.
    mClient.MovePointer(1599, 1399);
    mSession.Wait(60);
    return mScreenshot(w[1]) ? true : Fail(line + ": not written");
  }
  if (cmd == "close")
  {
    // This succeeds even when no editor is open.
    mSession.Close();
    return true;
  }
  if (cmd == "reopen")
  {
    mSession.Close();
    return mSession.Open() ? true : Fail(line + ": the editor did not open");
  }
  return Fail("unknown command: " + line);
}
} // namespace vst2host
