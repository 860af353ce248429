/*
 * Makes a uniquely named folder under the system temporary folder and removes it with its contents
 * on destruction. Each name combines a random number with a process-wide counter, and names are
 * retried until create_directory makes a new folder. WriteFile and ReadFile move whole files as
 * raw bytes.
 */
#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace testsupport
{
// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder
{
public:
  TempFolder()
  {
    // The counter is shared by every instance on every thread, so two folders differ even if the
    // random device repeats.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;)
    {
      mPath = base / ("omb-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
      // create_directory returns false when the name already exists, so another name is tried;
      // other failures throw.
      if (std::filesystem::create_directory(mPath)) break;
    }
  }
  ~TempFolder()
  {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(mPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path() const { return mPath.string(); }
  std::string operator/(std::string_view name) const { return (mPath / name).string(); }

private:
  std::filesystem::path mPath;
};

inline void WriteFile(const std::string& path, std::string_view bytes)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
} // namespace testsupport
