/*
 * Fills the plug-in configuration the host sees from the constants in Config.h and Parameters.h.
 */
#include "plugin/Config.h"
#include "plugin/Parameters.h"

namespace config
{
iplug::Config MakeConfig()
{
  iplug::Config c;
  c.nParams = kNumParams;
  c.nPresets = kNumPresets;
  // One input to one output, or two inputs to two outputs.
  c.channelIOStr = "1-1 2-2";
  c.pluginName = kPluginName;
  c.productName = kPluginName;
  c.mfrName = kMfrName;
  c.vendorVersion = kVendorVersion;
  c.uniqueID = kUniqueID;
  c.mfrID = kMfrID;
  c.latency = 0;
  c.plugDoesMidiIn = false;
  c.plugDoesMidiOut = false;
  c.plugDoesMPE = false;
  c.plugDoesChunks = true;
  c.plugType = 0;
  c.plugHasUI = true;
  c.plugWidth = kEditorWidth;
  c.plugHeight = kEditorHeight;
  // Resize bounds run from half to twice the default editor size: 234 to 936 wide around 468, and
  // 225 to 900 high around 450.
  c.plugMinWidth = 234;
  c.plugMaxWidth = 936;
  c.plugMinHeight = 225;
  c.plugMaxHeight = 900;
  c.plugHostResize = false;
  c.bundleID = "";
  return c;
}
} // namespace config
