#include <gtest/gtest.h>

#include <string>
#include <utility>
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

TEST(ShotArgs, HitPoints)
{
  struct Row
  {
    const char* text;
    bool ok;
    float x, y;
  };
  const Row rows[] = {
    {"429,290", true, 429.f, 290.f}, {"0.5,7.25", true, 0.5f, 7.25f}, {"429", false, 0, 0},
    {"1,2,3", false, 0, 0},          {",2", false, 0, 0},             {"1,", false, 0, 0},
    {"a,b", false, 0, 0},            {"1, 2", false, 0, 0},           {"nan,1", false, 0, 0},
    {"1,inf", false, 0, 0},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.text);
    float x = -1.f, y = -1.f;
    ASSERT_EQ(ParsePoint(r.text, x, y), r.ok);
    if (!r.ok) continue;
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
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

// What a press reaches follows the editor's routing: the resizer before the list, the topmost
// list control, editor pixels at any scale.
TEST(ShotSession, HitNamesTheControlAPressReaches)
{
  struct Row
  {
    const char* scale;
    int width, height;
  };
  for (const Row& r : {Row{"GUI Scale=1", 468, 450}, Row{"GUI Scale=2", 936, 900}})
  {
    SCOPED_TRACE(r.scale);
    ShotSession s;
    std::string error, line;
    ASSERT_TRUE(s.Set(r.scale, error)) << error;
    ASSERT_TRUE(s.OpenEditor());
    ASSERT_TRUE(s.Hit(429, 290, line, error)) << error;
    EXPECT_EQ(line.rfind("control ", 0), 0u) << line;
    EXPECT_NE(line.find(" param 3 \"ByPass Off/On\""), std::string::npos) << line;
    ASSERT_TRUE(s.Hit(460, 442, line, error)) << error;
    EXPECT_EQ(line.rfind("control resizer ", 0), 0u) << line;
    for (const auto& [x, y] : {std::pair{-1.f, 10.f}, {10.f, -0.5f}, {468.f, 10.f}, {10.f, 450.f}})
    {
      line = "kept";
      EXPECT_FALSE(s.Hit(x, y, line, error));
      EXPECT_NE(error.find("outside the editor (468 x 450"), std::string::npos) << error;
      EXPECT_EQ(line, "kept");
    }
    int w = 0, h = 0;
    ASSERT_TRUE(s.WindowSize(w, h));
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(h, r.height);
  }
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
