#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/iplug/testing/HostHarness.h"
#include "tools/editorshot/ShotArgs.h"
#include "tools/editorshot/ShotAudio.h"

class Ombrelnogpu;

// The plug-in in-process in the host harness with its editor headless: values set as a state
// restore sets them, editor events in editor pixels, the picture and a dump of what happened.
class ShotSession
{
public:
  ShotSession();
  ~ShotSession();

  // "Name=value" with a display text or a number; false when no parameter has that name or
  // the value does not read.
  bool Set(const std::string& assignment, std::string& error);
  // A saved state: the plug-in's state block, bare or in the VST 2 program chunk's framing.
  bool Restore(const std::vector<uint8_t>& bytes, std::string& error);
  // A preset file, read by the plug-in's own reader; false with a message when it does not read.
  bool LoadPreset(const std::string& path, std::string& error);
  // Before OpenEditor: the audio to play and the outputs connected (1 or 2).
  void SetAudio(std::unique_ptr<ShotAudio> audio, int outputs);
  // After the sets: reports them as a state restore does, resets the processor at the audio's
  // rate when there is audio, then opens the editor.
  bool OpenEditor();
  // Seconds of the audio (silence at 48 kHz when none was set) in slices of 20 ms, each followed
  // by an idle tick; false with a message when the audio fails to read.
  bool PlayAudio(double seconds, std::string& error);
  // One event (see ShotArgs); false with a message for an unknown or malformed one.
  bool Do(const std::string& event, std::string& error);
  bool WritePNG(const std::string& path);
  // The open editor's window in window pixels; false while closed.
  bool WindowSize(int& width, int& height);
  // What a press at an editor point reaches: "control INDEX tag TAG param PARAM", with the
  // parameter's name in quotes when there is one; "control resizer ..." for the corner
  // resizer, "control none" over nothing. False with a message outside the editor.
  bool Hit(float x, float y, std::string& line, std::string& error);
  // The drawn pixel under an editor point, as 0xAARRGGBB.
  uint32_t Pixel(float x, float y) const { return mHost->ReadPixel(x, y); }
  std::string Dump();

private:
  bool FindParam(const std::string& assignment, int& idx, double& plain, std::string& error) const;
  bool Pick(const std::string& path, std::string& error);
  void Frame();
  void ResetProcessor();

  std::unique_ptr<iplug::testing::HostHarness> mHost;
  Ombrelnogpu* mPlugin = nullptr;
  std::unique_ptr<ShotAudio> mAudio;
  std::shared_ptr<std::mutex> mSentMutex = std::make_shared<std::mutex>();
  std::shared_ptr<std::vector<std::pair<int, int>>> mSent = std::make_shared<std::vector<std::pair<int, int>>>();
};
