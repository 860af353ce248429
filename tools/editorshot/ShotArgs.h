#pragma once

#include <string>
#include <vector>

// The command line of editorshot: OUT.png [--dump OUT.txt] [--set "Name=value"]... [--outputs 1|2]
// [--rate R] [--audio sine:AMP[:FREQ]|FILE] [--seconds T] [--do "EVENT"]...
struct ShotArgs
{
  std::string png;
  std::string dump;
  std::vector<std::string> sets;
  std::vector<std::string> events;
  int outputs = 2;
  double rate = 0.0; // 0: not given
  std::string audio;
  double seconds = 0.0;
  bool help = false;
};

// The longest stretch of audio one option or event plays, in seconds.
constexpr double kMaxShotSeconds = 3600.0;
// Seconds of audio for --seconds or the "audio" event; false with a message when out of range.
bool ParseShotSeconds(const std::string& text, double& seconds, std::string& error);

// False, with a message in error, for a malformed command line.
bool ParseShotArgs(const std::vector<std::string>& argv, ShotArgs& args, std::string& error);

// One editor event: a verb and its words ("click 10 20" -> "click", {"10", "20"}).
struct ShotEvent
{
  std::string verb;
  std::vector<std::string> words;
};
ShotEvent SplitEvent(const std::string& text);

// The numbers of an event that takes them (pointer events in editor pixels, "tick N"): every
// word a number (a last word "ctrl" aside), each within reach: coordinates within
// kMaxEventCoordinate, a tick count a whole number up to kMaxTicks. False with a message
// otherwise. Events of other verbs give no numbers and always pass.
constexpr double kMaxEventCoordinate = 1e5;
constexpr int kMaxTicks = 180000; // an hour of 20 ms ticks
bool ReadEventNumbers(const ShotEvent& event, std::vector<float>& numbers, std::string& error);

// "X,Y": two finite numbers and a comma, nothing else; false otherwise.
bool ParsePoint(const std::string& text, float& x, float& y);
