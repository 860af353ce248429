#include "plugin/aax/CreateAAXEffectParameters.h"

#include "plugin/Ombrelnogpu.h"

AAX_CEffectParameters* CreateAAXEffectParameters()
{
  try
  {
    // The AAX layer has no host callback to hand over.
    Ombrelnogpu* plugin = CreatePluginInstance(iplug::InstanceInfo{});
    return plugin ? static_cast<iplug::AAX_CIPlugParameters*>(plugin) : nullptr;
  }
  catch (...)
  {
    return nullptr;
  }
}
