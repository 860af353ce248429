#pragma once

#include <array>
#include <cstddef>
#include <string>

// The maker's web address (a reserved domain until the project picks a host).
inline constexpr char kMakerWebAddress[] = "https://kestrune.example";

// Its home page: the address with "/", so a new host is set in one place.
inline constexpr auto kMakerHomeURLText = [] {
  std::array<char, sizeof(kMakerWebAddress) + 1> url{};
  for (size_t i = 0; i + 1 < sizeof(kMakerWebAddress); ++i) url[i] = kMakerWebAddress[i];
  url[sizeof(kMakerWebAddress) - 1] = '/';
  return url;
}();
inline constexpr const char* kMakerHomeURL = kMakerHomeURLText.data();

// The addresses the editor opens. File links are percent-encoded and never cut; they are empty
// when the folder is empty or not absolute.
std::string ChangelogUrl();
std::string VersionCheckUrl(const std::string& makerAddress, const std::string& productKey, const std::string& version);
std::string ManualUrl(const std::string& dataFolder);
// The manual's file in the data folder, whether it is there, and the message box text that says
// where it is expected when it is not.
std::string ManualPath(const std::string& dataFolder);
bool ManualPresent(const std::string& dataFolder);
std::string ManualMissingText(const std::string& dataFolder);
std::string DataFolderUrl(const std::string& dataFolder);
