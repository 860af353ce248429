#pragma once
#include <string>
#include <string_view>

class Ombrelnogpu;

// The plug-in's data folder and its format folder, and the settings file in the data folder.
class IMPlugPaths
{
public:
  // Builds both folder paths and creates the folders when missing. Without a per-user data
  // folder both paths stay empty and nothing is created.
  void InitPaths();
  // Creates the one folder at path when nothing exists there.
  void CreateFolderIfMissing(const std::string& path);
  // The last line of "plugin.ini" that reads key=<integer>; defaultValue when there is none.
  // The section is not used.
  int GetIniInt(const char* section, const char* key, int defaultValue) const;

  Ombrelnogpu* mPlugin = nullptr;
  std::string mDataFolder;
  std::string mFormatDataFolder;
};

// The value the settings file's lines give key, starting from defaultValue (see GetIniInt).
int ScanIniInt(std::string_view text, std::string_view key, int defaultValue);
