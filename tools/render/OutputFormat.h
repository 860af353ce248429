#pragma once

#include <string>

namespace render
{
// The output file's format as libsndfile names it (container | sample format).
struct OutputFormat
{
  int format = 0;
  bool integer = false; // samples beyond full scale are clipped
  std::string name;     // "WAV FLOAT", "FLAC PCM_24", ...
};

// The format for `path`: from its extension (.wav, .aif, .aiff, .w64, .rf64, .caf, .au as 32-bit
// float, .flac as 24-bit, .ogg and .oga as Vorbis), or from the libsndfile names given by --format and --subtype, which override it.
// False with a message for an unknown extension or name, or a pair libsndfile cannot write.
bool ChooseOutputFormat(const std::string& path, const std::string& formatName, const std::string& subtypeName,
                        OutputFormat& out, std::string& error);

// True when libsndfile can write `format` with this rate and channel count.
bool CanWrite(const OutputFormat& format, int rate, int channels);

// True for the containers libsndfile writes front to back, without going back to a header, so
// they stream into a pipe: AU, FLAC and OGG.
bool StreamsFrontToBack(const OutputFormat& format);
} // namespace render
