#pragma once

#include "plugin/ShapeLinearCustom.h"

// The needle meters' scale: a level in dB relative to the meter's reference -> needle position.
// The editor's meter faces put their marks by the same table.
void AddVUNeedlePoints(ShapeLinearCustom& shape);
