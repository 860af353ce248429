#pragma once

// What this library was built as: compiled into each format's library, so each carries its own.
struct BuildFacts
{
  const char* date; // the compiler's __DATE__, e.g. "Oct  6 2024"
  const char* time; // __TIME__
  const char* format; // "AAX" or "VST2"
  const char* arch; // "x64" or "x86"
};

BuildFacts ThisBuild();
