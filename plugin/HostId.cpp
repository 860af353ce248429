/*
 * Identifies the host by lowercasing up to 255 bytes of its product name and returning the id of
 * the first test whose substring occurs in it; a second table maps ids back to display names. Test
 * order decides ties, so a longer name always has to come before any shorter name it contains.
 */
#include "plugin/HostId.h"

#include <cstring>

namespace
{
// One test: a lowercase substring and the id it stands for.
struct HostTest
{
  const char* substring;
  EHostId id;
};

// Tested in this order: more specific names come before the shorter names they contain.
constexpr HostTest kHostTests[] = {
  {"vst live", kHostVSTLive},
  {"reaper", kHostReaper},
  {"protools", kHostProtools},
  {"cubase", kHostCubase},
  {"nuendo", kHostNuendo},
  {"cakewalk", kHostCakewalk},
  {"vegas", kHostVegas},
  {"fruity", kHostFLStudio},
  {"samplitude", kHostSamplitude},
  {"live", kHostAbletonLive},
  {"tracktion", kHostTracktion},
  {"ntracks", kHostNTrackStudio},
  {"melodyne", kHostMelodyne},
  {"vstmanlib", kHostVstScanner},
  {"aulab", kHostAulab},
  {"forte", kHostForte},
  {"chainer", kHostChainer},
  {"audition", kHostAudition},
  {"orion", kHostOrion},
  {"bias", kHostBias},
  {"sawstudio", kHostSawstudio},
  {"logic", kHostLogicPro},
  {"garageband", kHostGarageband},
  {"digital", kHostDigitalPerformer},
  {"audiomulch", kHostAudiomulch},
  {"presonus", kHostStudioOne},
  {"vst3plugintesthost", kHostVst3TestHost},
  {"ardour", kHostArdour},
  {"renoise", kHostRenoise},
  {"openmpt", kHostOpenMPT},
  {"wavelab elements", kHostWavelabElements},
  {"wavelab", kHostWavelab},
  {"twistedwave", kHostTwistedWave},
  {"bitwig studio", kHostBitwigStudio},
  {"reason", kHostReason},
  {"gwvst", kHostGoldWave},
  {"waveform", kHostWaveform},
  {"audacity", kHostAudacity},
  {"acoustica", kHostAcoustica},
  {"plugindoctor", kHostPlugindoctor},
  {"izotope rx", kHostIzotopeRX},
  {"savihost", kHostSavihost},
  {"blue cat's vst host", kHostBlueCatVstHost},
  {"sadie", kHostSadie},
  {"spectralayers", kHostSpectraLayers},
  {"vsthost", kHostVSTHost},
  {"vst plugin analyser", kHostVSTPluginAnalyser},
  {"wavosaur", kHostWavosaur},
  {"mixbus32c", kHostMixbus32C},
  {"kv_elementfx", kHostKushviewElement},
  {"element", kHostKushviewElement},
  {"juce vst host", kHostJuceVSTHost},
  {"komplete kontrol", kHostNIKompleteKontrol},
  {"vst3shell", kHostVST3Shell},
  {"com.uaudio.luna", kHostLuna},
  {"audiogridderserver", kHostAudioGridderServer},
  {"equalizer apo", kHostEqualizerAPO},
  {"architect", kHostArchitect},
  {"izotope vst3 host", kHostIzotopeVST3Host},
  {"cantabile 3", kHostCantabile3},
  {"standalone", kHostStandalone},
  {"www", kHostWWW},
};

// Display names by id; index 0 is the name of every id without one.
constexpr const char* kHostNames[] = {
  "Unknown",
  "Reaper",
  "Protools",
  "Cubase",
  "Nuendo",
  "Cakewalk",
  "Vegas",
  "FL Studio",
  "Samplitude",
  "Ableton Live",
  "Tracktion",
  "n-Track Studio",
  "Melodyne",
  "Vst-Scanner",
  "Aulab",
  "Forte",
  "Chainer",
  "Audition",
  "Orion",
  "Bias",
  "Sawstudio",
  "Logic Pro",
  "Garageband",
  "Digital Performer",
  "Standalone",
  "Audiomulch",
  "Studio One",
  "Vst3 Test Host",
  "Ardour",
  "Renoise",
  "OpenMPT",
  "Wavelab",
  "Wavelab Elements",
  "TwistedWave",
  "Bitwig Studio",
  "WWW",
  "Reason",
  "GoldWave",
  "Waveform",
  "Audacity",
  "Acoustica",
  "Plugindoctor",
  "Izotope RX",
  "Savihost",
  "Blue Cat's Vst Host",
  "Sadie",
  "SpectraLayers",
  "VSTHost",
  "VST Plugin Analyser",
  "Wavosaur",
  "Mixbus32C",
  "Kushview Element",
  "Juce VST Host",
  "NI Komplete Kontrol",
  "VST3Shell",
  "Luna",
  "AudioGridderServer",
  "VST Live",
  "Equalizer APO",
  "Architect",
  "Izotope VST3 Host",
  "Cantabile 3",
};

// The test table must hold exactly 62 entries, so adding or removing a test breaks the build until
// this count changes.
static_assert(sizeof(kHostTests) / sizeof(kHostTests[0]) == 62);
// Names are looked up by the id's integer value, so the array needs exactly kHostCantabile3 + 1
// entries, listed in id order.
static_assert(sizeof(kHostNames) / sizeof(kHostNames[0]) == kHostCantabile3 + 1);

// Longer product names are compared by their first 255 bytes only; lower has room for these plus
// the terminator.
constexpr size_t kMaxNameBytes = 255;
} // namespace

// productName must be non-null and terminated; a name containing none of the substrings yields
// kHostUnknown.
EHostId IdentifyHost(const char* productName)
{
  char lower[kMaxNameBytes + 1];
  size_t n = 0;
  // Bytes outside A to Z (UTF-8 included) are copied unchanged.
  for (; n < kMaxNameBytes && productName[n] != '\0'; ++n)
  {
    const char c = productName[n];
    // Lowercasing is ASCII-only and ignores the locale, so "REAPER" and "Reaper" both become
    // "reaper".
    lower[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // n is at most 255, so the terminator always fits in lower.
  lower[n] = '\0';

  // The first match wins: "Ableton Live 11" contains only "live" and gets kHostAbletonLive, while
  // "VST Live" matches the earlier "vst live" test; "wavelab elements" likewise comes before
  // "wavelab".
  for (const HostTest& test : kHostTests)
    if (std::strstr(lower, test.substring)) return test.id;
  return kHostUnknown;
}

void GetHostDisplayName(EHostId id, std::string& name)
{
  const int i = static_cast<int>(id);
  // Any id outside 1 to kHostCantabile3 gets the name at index 0.
  name = (i >= 1 && i <= kHostCantabile3) ? kHostNames[i] : kHostNames[0];
}
