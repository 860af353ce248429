#include "plugin/Ombrelnogpu.h"

#include <new>

#include "platform/os/Clock.h"
#include "platform/os/Rand.h"

Ombrelnogpu::Ombrelnogpu(const iplug::InstanceInfo& info)
  : PluginFormatBase(info, config::MakeConfig())
{
  // The own bases, the lock and the engine members are built by their initialisers, in
  // declaration order.

  // Data folders and the preset parameter table.
  mPlugin = this;
  InitPaths();
  mPresetLibrary.mAllowAppend = true;
  mPresetLibrary.mPresetParams = kPresetParamTable;
  mPresetParams = kPresetParamTable;
  mUsePresetParams = true;

  // The settings file may take the editor away.
  if (GetIniInt("GUI", "HasUI", 1) == 0) SetHasUI(false);

  // Seed this thread's generator; the saturators draw from it.
  os::Srand(os::ProcessClock());

  mLastSampleRate = GetSampleRate();
  mLastBlockSize = GetBlockSize();
  mAboutRequested.Clear();
  mUpdateCheckRequested.Clear();
  mMeterRefresh.Clear();

  // DefineParameters takes every default from its mirror, so the mirrors come first.
  InitMirrors();
  DefineParameters();
  InitDsp();

  // Every new instance starts from the default preset file of its format, when there is one.
  LoadDefaultPresetXML(*this, mFormatDataFolder);

  // The default preset may have changed GUI Scale; the other mirrors follow at the next report.
  mGUIScale = GetParam(kGUI_scale)->Value();

  InstallEditorFactories();
}

Ombrelnogpu::~Ombrelnogpu()
{
  mGUIOnlyParams.clear();
}

Ombrelnogpu* CreatePluginInstance(const iplug::InstanceInfo& info)
{
  return os::CreateUnderCreationLock([&]() -> Ombrelnogpu* { return new (std::nothrow) Ombrelnogpu(info); });
}
