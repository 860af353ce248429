#include "plugin/Ombrelnogpu.h"

// The level meters are not part of the engine yet: these are the places where the chain and the
// set-up reach them.

void Ombrelnogpu::SetUpMeters(double /*processingRate*/) {}

void Ombrelnogpu::FeedInputMeters(double /*l*/, double /*r*/, bool /*stereo*/) {}

void Ombrelnogpu::FeedOutputMeters(double /*l*/, double /*r*/, bool /*stereo*/) {}
