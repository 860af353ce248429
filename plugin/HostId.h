#pragma once

#include <string>

// The host applications the plug-in tells apart. The framework starts at kHostUnidentified and
// stores what IdentifyHost returns once the format layer names the host.
enum EHostId
{
  kHostUnidentified = -1,
  kHostUnknown = 0,
  kHostReaper = 1,
  kHostProtools = 2,
  kHostCubase = 3,
  kHostNuendo = 4,
  kHostCakewalk = 5,
  kHostVegas = 6,
  kHostFLStudio = 7,
  kHostSamplitude = 8,
  kHostAbletonLive = 9,
  kHostTracktion = 10,
  kHostNTrackStudio = 11,
  kHostMelodyne = 12,
  kHostVstScanner = 13,
  kHostAulab = 14,
  kHostForte = 15,
  kHostChainer = 16,
  kHostAudition = 17,
  kHostOrion = 18,
  kHostBias = 19,
  kHostSawstudio = 20,
  kHostLogicPro = 21,
  kHostGarageband = 22,
  kHostDigitalPerformer = 23,
  kHostStandalone = 24,
  kHostAudiomulch = 25,
  kHostStudioOne = 26,
  kHostVst3TestHost = 27,
  kHostArdour = 28,
  kHostRenoise = 29,
  kHostOpenMPT = 30,
  kHostWavelab = 31,
  kHostWavelabElements = 32,
  kHostTwistedWave = 33,
  kHostBitwigStudio = 34,
  kHostWWW = 35,
  kHostReason = 36,
  kHostGoldWave = 37,
  kHostWaveform = 38,
  kHostAudacity = 39,
  kHostAcoustica = 40,
  kHostPlugindoctor = 41,
  kHostIzotopeRX = 42,
  kHostSavihost = 43,
  kHostBlueCatVstHost = 44,
  kHostSadie = 45,
  kHostSpectraLayers = 46,
  kHostVSTHost = 47,
  kHostVSTPluginAnalyser = 48,
  kHostWavosaur = 49,
  kHostMixbus32C = 50,
  kHostKushviewElement = 51,
  kHostJuceVSTHost = 52,
  kHostNIKompleteKontrol = 53,
  kHostVST3Shell = 54,
  kHostLuna = 55,
  kHostAudioGridderServer = 56,
  kHostVSTLive = 57,
  kHostEqualizerAPO = 58,
  kHostArchitect = 59,
  kHostIzotopeVST3Host = 60,
  kHostCantabile3 = 61,
};

// Maps a host's product name (zero-terminated, never null) to its id: the first known substring
// found in the lower-cased name decides; only the first 255 bytes take part. kHostUnknown when
// none matches.
EHostId IdentifyHost(const char* productName);

// The name the about box shows for a host id; "Unknown" outside 1 to 61.
void GetHostDisplayName(EHostId id, std::string& name);
