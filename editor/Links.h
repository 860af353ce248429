#pragma once

#include <string>

// The maker's web address (a reserved domain until the project picks a host).
inline constexpr const char* kMakerWebAddress = "https://kestrune.example";
inline constexpr const char* kMakerHomeURL = "https://kestrune.example/";

// The addresses the editor opens. File links are percent-encoded and never cut; they are empty
// when the folder is empty or not absolute.
std::string ChangelogUrl();
std::string VersionCheckUrl(const std::string& makerAddress, const std::string& productKey, const std::string& version);
std::string ManualUrl(const std::string& dataFolder);
std::string DataFolderUrl(const std::string& dataFolder);
