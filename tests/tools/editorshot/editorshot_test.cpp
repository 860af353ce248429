#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/editorshot/ShotArgs.h"
#include "tools/editorshot/ShotSession.h"

namespace
{
TEST(ShotArgs, CommandLines)
{
  struct Row
  {
    std::vector<std::string> argv;
    bool ok;
    size_t sets, events;
  };
  const Row rows[] = {
    {{"a.png"}, true, 0, 0},
    {{"a.png", "--dump", "d.txt", "--set", "GUI Scale=2", "--do", "click 1 2", "--do", "tick"}, true, 1, 2},
    {{}, false, 0, 0},
    {{"a.png", "--dump"}, false, 0, 0},
    {{"a.png", "b.png"}, false, 0, 0},
    {{"a.png", "--size", "3"}, false, 0, 0},
  };
  for (const Row& r : rows)
  {
    ShotArgs args;
    std::string error;
    EXPECT_EQ(ParseShotArgs(r.argv, args, error), r.ok) << error;
    EXPECT_EQ(error.empty(), r.ok);
    EXPECT_EQ(args.sets.size(), r.sets);
    EXPECT_EQ(args.events.size(), r.events);
  }
}

bool Has(const std::string& dump, const std::string& line) { return dump.find(line + "\n") != std::string::npos; }

TEST(ShotSession, PickFromThePlacementMenu)
{
  ShotSession s;
  std::string error;
  ASSERT_TRUE(s.Set("GUI Scale=2", error)) << error;
  ASSERT_TRUE(s.OpenEditor());
  ASSERT_TRUE(s.Do("click 187 274", error)) << error;
  EXPECT_TRUE(Has(s.Dump(), "menu 3 \"Mid\" checked=0"));
  ASSERT_TRUE(s.Do("pick 3", error)) << error;
  const std::string dump = s.Dump();
  EXPECT_TRUE(Has(dump, "param 16 3 \"Mid\"")) << dump;
  EXPECT_TRUE(Has(dump, "sent 16 UI"));
  EXPECT_TRUE(Has(dump, "host 16 0.750000"));
  EXPECT_TRUE(Has(dump, "editor scale=2 width=936 height=900 tooltips=1 cursor=arrow"));
  EXPECT_NE(dump.find("control 54 IBPopupMenuKS 154 263 221 285 hidden=0 disabled=0 value=0.75 frame=4"),
            std::string::npos);
}

TEST(ShotSession, MistakesAreReported)
{
  ShotSession s;
  std::string error;
  EXPECT_FALSE(s.Set("No Such Thing=1", error));
  EXPECT_FALSE(s.Set("Saturation Mode=lukewarm", error));
  ASSERT_TRUE(s.OpenEditor());
  EXPECT_FALSE(s.Do("jump 1 2", error));
  EXPECT_FALSE(s.Do("click 1", error));
  EXPECT_FALSE(s.Do("pick 2", error)); // no menu open
}
} // namespace
