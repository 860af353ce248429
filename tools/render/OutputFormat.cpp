/*
 * Turns an output path, or the --format and --subtype names, into a libsndfile format word: the
 * container ORed with a sample format. A given name picks the container from the name table;
 * otherwise the lowercased extension of the path does. The sample format is the container's
 * default unless --subtype names one. The pair is checked with sf_format_check before it is
 * returned, and the name tables also supply its readable name.
 */
#include "tools/render/OutputFormat.h"

#include <sndfile.h>

#include <filesystem>

#include "tools/render/TextMatch.h"

namespace render
{
namespace
{
struct Named
{
  const char* name;
  int value;
};

// Only these containers can be chosen by --format. FindValue looks each value up again to build
// the name, so every container in kExtensions must appear here too.
constexpr Named kContainers[] = {
  {"WAV", SF_FORMAT_WAV},   {"WAVEX", SF_FORMAT_WAVEX}, {"W64", SF_FORMAT_W64}, {"RF64", SF_FORMAT_RF64},
  {"FLAC", SF_FORMAT_FLAC}, {"AIFF", SF_FORMAT_AIFF},   {"CAF", SF_FORMAT_CAF}, {"AU", SF_FORMAT_AU},
  {"OGG", SF_FORMAT_OGG},
};

constexpr Named kSubtypes[] = {
  {"PCM_S8", SF_FORMAT_PCM_S8}, {"PCM_U8", SF_FORMAT_PCM_U8}, {"PCM_16", SF_FORMAT_PCM_16},
  {"PCM_24", SF_FORMAT_PCM_24}, {"PCM_32", SF_FORMAT_PCM_32}, {"FLOAT", SF_FORMAT_FLOAT},
  {"DOUBLE", SF_FORMAT_DOUBLE}, {"VORBIS", SF_FORMAT_VORBIS},
};

struct ByExtension
{
  const char* extension;
  int container;
};

constexpr ByExtension kExtensions[] = {
  {".wav", SF_FORMAT_WAV}, {".flac", SF_FORMAT_FLAC}, {".aif", SF_FORMAT_AIFF},
  {".aiff", SF_FORMAT_AIFF}, {".w64", SF_FORMAT_W64}, {".rf64", SF_FORMAT_RF64},
  {".caf", SF_FORMAT_CAF},   {".au", SF_FORMAT_AU},   {".ogg", SF_FORMAT_OGG},
  {".oga", SF_FORMAT_OGG},
};


std::string Extensions()
{
  std::string list;
  for (const ByExtension& e : kExtensions) list += (list.empty() ? "" : ", ") + std::string(e.extension);
  return list;
}

// Linear search that returns nullptr when no entry has the value.
template <size_t N>
const Named* FindValue(const Named (&table)[N], int value)
{
  for (const Named& n : table)
    if (n.value == value) return &n;
  return nullptr;
}

template <size_t N>
std::string Names(const Named (&table)[N])
{
  std::string list;
  for (const Named& n : table) list += (list.empty() ? "" : ", ") + std::string(n.name);
  return list;
}

// The value of a name given for an option, in any case; false with a message naming the choices.
template <size_t N>
bool Lookup(const Named (&table)[N], const char* option, const std::string& name, int& value, std::string& error)
{
  for (const Named& n : table)
    if (EqualsIgnoringCase(name, n.name))
    {
      value = n.value;
      return true;
    }
  error = std::string(option) + " \"" + name + "\" is not one of " + Names(table);
  return false;
}

// Everything except FLAC and OGG defaults to 32-bit float, as the help text lists for the
// extensions.
int DefaultSubtype(int container)
{
  if (container == SF_FORMAT_FLAC) return SF_FORMAT_PCM_24; // FLAC holds no float samples
  if (container == SF_FORMAT_OGG) return SF_FORMAT_VORBIS;
  return SF_FORMAT_FLOAT;
}

// True for the PCM subtypes, which libsndfile numbers consecutively from PCM_S8 to PCM_U8. FLOAT,
// DOUBLE and VORBIS fall outside, so only integer output is marked as clipping.
bool IsInteger(int subtype) { return subtype >= SF_FORMAT_PCM_S8 && subtype <= SF_FORMAT_PCM_U8; }
} // namespace

bool ChooseOutputFormat(const std::string& path, const std::string& formatName, const std::string& subtypeName,
                        OutputFormat& out, std::string& error)
{
  int container = 0;
  if (!formatName.empty())
  {
    if (!Lookup(kContainers, "--format", formatName, container, error)) return false;
  }
  else
  {
    // ".WAV" becomes ".wav". A path with no extension gives an empty string, which matches
    // nothing.
    const std::string ext = LowerCase(std::filesystem::path(path).extension().string());
    for (const ByExtension& e : kExtensions)
      if (ext == e.extension) container = e.container;
    if (!container)
    {
      error = "cannot tell the output format of \"" + path +
              "\" from its extension: use " + Extensions() + ", or --format";
      return false;
    }
  }

  int subtype = DefaultSubtype(container);
  if (!subtypeName.empty() && !Lookup(kSubtypes, "--subtype", subtypeName, subtype, error)) return false;

  OutputFormat chosen;
  // Example: "x.flac" with no names gives SF_FORMAT_FLAC | SF_FORMAT_PCM_24, named "FLAC PCM_24".
  chosen.format = container | subtype;
  chosen.integer = IsInteger(subtype);
  chosen.name = std::string(FindValue(kContainers, container)->name) + " " + FindValue(kSubtypes, subtype)->name;
  // A probe at 48000 Hz stereo rejects pairs that libsndfile does not write, such as --format WAV
  // --subtype VORBIS. The real rate and channel count are not known here.
  if (!CanWrite(chosen, 48000, 2))
  {
    error = "libsndfile cannot write " + chosen.name;
    return false;
  }
  // out is assigned only on success, so a failed choice leaves it as it was.
  out = chosen;
  return true;
}

bool CanWrite(const OutputFormat& format, int rate, int channels)
{
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format.format;
  return sf_format_check(&info) != 0;
}

bool StreamsFrontToBack(const OutputFormat& format)
{
  // Masks off the sample format, leaving only the container to compare.
  const int container = format.format & SF_FORMAT_TYPEMASK;
  return container == SF_FORMAT_AU || container == SF_FORMAT_FLAC || container == SF_FORMAT_OGG;
}
} // namespace render
