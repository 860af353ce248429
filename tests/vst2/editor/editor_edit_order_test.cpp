#include <cstdio>
#include <string>
#include <vector>

#include "EditorFixture.h"

namespace editortest
{
namespace
{
constexpr int kClipSwitch = 4;
constexpr int kCeilingX = 268, kCeilingY = 290; // the Clip Ceiling knob's centre at scale 1

// The edit and automate callbacks in the order the host got them: "begin 5", "automate 5", ...
std::vector<std::string> EditCallbacks(const vst2host::HostLog& log)
{
  std::vector<std::string> calls;
  size_t automation = 0, edit = 0;
  for (int32_t op : log.opcodes)
  {
    if (op == vst2::kHostOpAutomate && automation < log.automations.size())
      calls.push_back("automate " + std::to_string(log.automations[automation++].index));
    else if ((op == vst2::kHostOpBeginEdit || op == vst2::kHostOpEndEdit) && edit < log.editOrder.size())
    {
      const int e = log.editOrder[edit++];
      calls.push_back((e > 0 ? "begin " : "end ") + std::to_string(e > 0 ? e - 1 : -e - 1));
    }
  }
  return calls;
}

// True when calls are whole edits of the parameter: begin, automate, end, again and again.
bool OnlyEditsOf(int index, const std::vector<std::string>& calls, size_t from)
{
  const std::string i = std::to_string(index);
  const std::string edit[3] = {"begin " + i, "automate " + i, "end " + i};
  if (calls.size() <= from || (calls.size() - from) % 3 != 0) return false;
  for (size_t k = from; k < calls.size(); ++k)
    if (calls[k] != edit[(k - from) % 3]) return false;
  return true;
}

// Turning Clip Ceiling with Clip off switches Clip on. Touch-automation hosts record only what
// a begin/end pair brackets, so the switch comes in an edit of its own, right after the knob's
// step that caused it.
TEST_F(EditorTest, TheAutomaticClipSwitchIsAnEditOfItsOwn)
{
  auto host = MakeHost();
  ASSERT_TRUE(host);
  ASSERT_EQ(host->plug->GetParameter(kClipSwitch), 0.0f);
  ASSERT_TRUE(host->session->Open());
  host->session->Wait(100);
  host->plug->ClearLog();

  client.MovePointer(kCeilingX, kCeilingY);
  host->session->Wait(60);
  client.Button(1, true);
  host->session->Wait(60);
  for (int step = 0; step < 4; ++step)
  {
    client.MovePointerBy(0, -6);
    host->session->Wait(60);
  }
  client.Button(1, false);
  host->session->Wait(100);

  EXPECT_EQ(host->plug->GetParameter(kClipSwitch), 1.0f);
  const std::vector<std::string> calls = EditCallbacks(host->plug->Log());
  for (const std::string& c : calls) std::printf("host: %s\n", c.c_str());
  const std::vector<std::string> firstStep = {"begin 5", "automate 5", "end 5", "begin 4", "automate 4", "end 4"};
  ASSERT_GE(calls.size(), firstStep.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), firstStep);
  EXPECT_TRUE(calls.size() == 6 || OnlyEditsOf(5, calls, 6)) << "the switch once, then the knob alone";

  // Clip on already: the next turn brackets only the knob.
  host->plug->ClearLog();
  client.Button(1, true);
  host->session->Wait(60);
  client.MovePointerBy(0, 6);
  host->session->Wait(60);
  client.Button(1, false);
  host->session->Wait(100);
  EXPECT_TRUE(OnlyEditsOf(5, EditCallbacks(host->plug->Log()), 0));
}
} // namespace
} // namespace editortest
