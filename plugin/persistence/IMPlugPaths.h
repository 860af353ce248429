#pragma once
#include <string>

class Ombrelnogpu;

// The plug-in's data folder and its format folder.
class IMPlugPaths
{
public:
  Ombrelnogpu* mPlugin = nullptr;
  std::string mDataFolder;
  std::string mFormatDataFolder;
};
