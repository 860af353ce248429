/*
 * Copies a parameter's integer value into its mirror only when it differs, then refreshes the
 * editor's controls.
 */
#include "plugin/Ombrelnogpu.h"

void Ombrelnogpu::SyncIntParamMirror(int paramIdx, Mirror<int>& mirror)
{
  const int value = GetParam(paramIdx)->Int();
  if (mirror != value) mirror = value;
  SyncEditorControls();
}
