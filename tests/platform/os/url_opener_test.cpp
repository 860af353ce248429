/*
 * Tests three parts of the URL support. IsOpenableUrl accepts only absolute http, https and local
 * file URLs. FileUrlFromPath builds such URLs from absolute paths. The system opener made by
 * MakeSystemUrlOpener runs xdg-open. In the SystemUrlOpener fixture, stubs records whether
 * xdg-open ran and with which arguments. ReapUntilNoChild keeps calling Reap until the stub has
 * run and no child is left, or until 20 seconds pass.
 */
#include "platform/os/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/platform/os/ChildCheck.h"
#include "tests/platform/os/StubProgram.h"

namespace
{
TEST(IsOpenableUrl, AbsoluteHttpHttpsAndFileOnly)
{
  // Accepted: http and https with a host, and file with an empty host and an absolute path.
  // Rejected: any other scheme, a file URL with a host, and anything with a leading dash or space,
  // whitespace, a control character, a non-ASCII byte or an embedded NUL.
  const std::pair<std::string, bool> cases[] = {
      {"https://example.com/manual", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/", true},
      {"file:///home/u/Manual%20v1.pdf", true},
      {"file:///", true},
      {"https://", false},
      {"http:///path", false},
      {"file://host/share/a.pdf", false},
      {"file:/home/u/a.pdf", false},
      {"file:relative", false},
      {"/home/u/a.pdf", false},
      {"example.com", false},
      {"ftp://example.com", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"-https://example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"https://ex\xC3\xA4mple.com", false},
      {std::string("https://a\0b", 11), false},
      {"", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(os::IsOpenableUrl(url), expected) << url;
}

TEST(FileUrlFromPath, PercentEncodesEveryOtherByte)
{
  // Letters, digits, "-._~" and '/' stay as they are; every other byte becomes %XX in upper-case
  // hex, so '%' itself becomes %25. A relative or empty path gives "".
  const std::pair<std::string, std::string> cases[] = {
      {"/", "file:///"},
      {"/home/u/AZaz09-._~/x", "file:///home/u/AZaz09-._~/x"},
      {"/home/u/My Manual.pdf", "file:///home/u/My%20Manual.pdf"},
      {"/d/Gr\xC3\xBC\xC3\x9F" "e", "file:///d/Gr%C3%BC%C3%9Fe"},
      {"/d/100%", "file:///d/100%25"},
      {"/d/a?b#c&d=e+f", "file:///d/a%3Fb%23c%26d%3De%2Bf"},
      {"/d/'\"$(x)`y`;\\", "file:///d/%27%22%24%28x%29%60y%60%3B%5C"},
      {"/d/\x7F\xFF\x01", "file:///d/%7F%FF%01"},
      {"relative/path", ""},
      {"", ""},
  };
  for (const auto& [path, expected] : cases)
  {
    EXPECT_EQ(os::FileUrlFromPath(path), expected) << path;
    // Each URL built here must pass IsOpenableUrl, and an empty result must not.
    EXPECT_EQ(os::IsOpenableUrl(expected), !expected.empty()) << expected;
  }
}

class SystemUrlOpener : public ::testing::Test
{
protected:
  // Starts with no child left over, so every child counted later belongs to this test.
  void SetUp() override { ASSERT_TRUE(childcheck::NoChildLeft()); }

  // Reaps as the editor's idle would, until no opener is left.
  bool ReapUntilNoChild()
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;)
    {
      opener->Reap();
      // Both conditions are needed: no child is also true before the stub has run at all.
      if (stubs.Ran("xdg-open") && childcheck::NoChildLeft()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  stubprogram::StubPath stubs;
  std::unique_ptr<os::IUrlOpener> opener = os::MakeSystemUrlOpener();
};

// The URL is xdg-open's one argument, byte for byte; nothing in it is run.
TEST_F(SystemUrlOpener, PassesTheUrlAsItsOneArgument)
{
  stubs.Add("xdg-open", "");
  const std::string marker = stubs / "pwned";
  // Holds quotes, $( ), backticks, ${IFS} and shell operators. If the URL went through a shell,
  // touch would create the marker.
  const std::string url = "https://example.com/a'b\"c$(touch${IFS}" + marker + ")`touch${IFS}" + marker + "`;&|<>";
  ASSERT_TRUE(opener->Open(url));
  ASSERT_TRUE(ReapUntilNoChild());
  EXPECT_EQ(stubs.Arguments("xdg-open"), std::vector<std::string>{url});
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(SystemUrlOpener, RefusedUrlsStartNothing)
{
  stubs.Add("xdg-open", "");
  // Each is refused before anything starts: a scheme other than http, https or file, a bare path,
  // a space and a newline.
  for (const char* url : {"ftp://example.com", "/home/u/a.pdf", "file:///a b", "https://example.com/\n--x"})
    EXPECT_FALSE(opener->Open(url)) << url;
  EXPECT_FALSE(stubs.Ran("xdg-open"));
  EXPECT_TRUE(childcheck::NoChildLeft());
}

TEST_F(SystemUrlOpener, NoOpenerInstalled)
{
  // With no stub added, Open fails and leaves no child behind.
  EXPECT_FALSE(opener->Open("https://example.com"));
  EXPECT_TRUE(childcheck::NoChildLeft());
}

// A host that reaps children itself must not leave the opener waiting for them.
TEST_F(SystemUrlOpener, ChildrenReapedByTheHostCountAsDone)
{
  // Held for the whole test, so the child may already be reaped by the time Reap looks for it.
  childcheck::ScopedAutoReap autoReap;
  stubs.Add("xdg-open", "");
  ASSERT_TRUE(opener->Open(os::FileUrlFromPath("/home/u/manual.pdf")));
  EXPECT_TRUE(ReapUntilNoChild());
  EXPECT_EQ(stubs.Arguments("xdg-open"), std::vector<std::string>{"file:///home/u/manual.pdf"});
}
} // namespace
