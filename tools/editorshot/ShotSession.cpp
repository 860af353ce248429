/*
 * Runs the plug-in inside a test host harness with a headless editor and drives it through
 * editorshot's steps. The constructor hands a NotingPlugin to the harness and keeps a raw pointer
 * to it. It also shares a mutex and a list with the plug-in, which record each parameter change
 * with its source. Values are set quietly first; OpenEditor then reports them all and resets the
 * processor. PlayAudio and Do push audio slices and editor events through the harness and draw a
 * frame after each step, while Hit, WritePNG and Dump read back what the editor and the plug-in
 * show.
 */
#include "tools/editorshot/ShotSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "editor/HiddenControls.h"
#include "editor/IBBitmapControlKS.h"
#include "editor/IBCornerResizerControlKS.h"
#include "editor/IBInfoMenuKS.h"
#include "editor/IBKnobMultiControlKS.h"
#include "editor/IBPresetMenuKS.h"
#include "editor/IBRadioButtonsControl.h"
#include "editor/IBSwitchControlKS.h"
#include "editor/IBUpdateControlKS.h"
#include "editor/IVTextControlKS.h"
#include "editor/MeterDisplay.h"
#include "editor/PopupMenuControls.h"
#include "platform/formats/vst2/VstAbi.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/os/NumberFormat.h"
#include "plugin/Ombrelnogpu.h"

using namespace iplug::igraphics;

namespace
{
// The plug-in with every OnParamChange noted.
class NotingPlugin : public Ombrelnogpu
{
public:
  // The mutex and list are shared with ShotSession, which reads them in Dump while this instance
  // is owned by the harness.
  NotingPlugin(std::shared_ptr<std::mutex> mutex, std::shared_ptr<std::vector<std::pair<int, int>>> notes)
    : Ombrelnogpu(iplug::InstanceInfo{}), mMutex(std::move(mutex)), mNotes(std::move(notes))
  {
  }

  // A change can arrive from the thread of an "automate" event, so the note is taken under the
  // lock; the lock is released before the base class handles the change.
  void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override
  {
    {
      std::lock_guard<std::mutex> lock(*mMutex);
      mNotes->emplace_back(paramIdx, static_cast<int>(source));
    }
    Ombrelnogpu::OnParamChange(paramIdx, source, sampleOffset);
  }

private:
  std::shared_ptr<std::mutex> mMutex;
  std::shared_ptr<std::vector<std::pair<int, int>>> mNotes;
};

// Maps the source number stored with each note to its word in the dump; any other source prints
// "Other".
const char* SourceName(int source)
{
  switch (source)
  {
    case iplug::kReset: return "Reset";
    case iplug::kHost: return "Host";
    case iplug::kPresetRecall: return "Preset";
    case iplug::kUI: return "UI";
    default: return "Other";
  }
}

// The first cast that succeeds names the control, so the order of the checks decides the name of a
// control that matches more than one; anything unmatched prints "IControl".
const char* ClassName(const IControl* c)
{
  if (dynamic_cast<const IVParameterControlHiddenKS*>(c)) return "IVParameterControlHiddenKS";
  if (dynamic_cast<const IVClickControlHiddenKS*>(c)) return "IVClickControlHiddenKS";
  if (dynamic_cast<const IVHiddenURLControl*>(c)) return "IVHiddenURLControl";
  if (dynamic_cast<const IBUpdateControlKS*>(c)) return "IBUpdateControlKS";
  if (dynamic_cast<const IVTextControlKS*>(c)) return "IVTextControlKS";
  if (dynamic_cast<const IBPopupMenuKS*>(c)) return "IBPopupMenuKS";
  if (dynamic_cast<const IVPopupMenuKS*>(c)) return "IVPopupMenuKS";
  if (dynamic_cast<const IBKnobMultiControlKS*>(c)) return "IBKnobMultiControlKS";
  if (dynamic_cast<const IBSwitchControlKS*>(c)) return "IBSwitchControlKS";
  if (dynamic_cast<const IBRadioButtonsControl*>(c)) return "IBRadioButtonsControl";
  if (dynamic_cast<const IBPresetMenuKS*>(c)) return "IBPresetMenuKS";
  if (dynamic_cast<const IBInfoMenuKS*>(c)) return "IBInfoMenuKS";
  if (dynamic_cast<const IBBitmapControlKS*>(c)) return "IBBitmapControlKS";
  return "IControl";
}

// An IBPopupMenuKS reports its own frame, and a bitmap control derives one from its value and its
// bitmap's frame count; anything else gives 0.
int FrameOf(const IControl* c)
{
  if (const auto* menu = dynamic_cast<const IBPopupMenuKS*>(c)) return menu->CurrentFrame();
  if (const auto* bitmap = dynamic_cast<const IBitmapBase*>(c))
    return IBitmapBase::FrameForValue(c->GetValue(), bitmap->GetBitmap().N());
  return 0;
}

// Text controls give their string, and IVPopupMenuKS gives its parameter's display text at the
// current normalized value; others give an empty string.
std::string TextOf(const IControl* c)
{
  if (const auto* text = dynamic_cast<const ITextControl*>(c)) return text->GetStr();
  if (dynamic_cast<const IVPopupMenuKS*>(c))
    if (const iplug::IParam* p = c->GetParam()) return p->GetDisplay(p->FromNormalized(c->GetValue()));
  return "";
}

// Any cursor not listed prints "arrow".
const char* CursorName(ECursor cursor)
{
  switch (cursor)
  {
    case ECursor::Arrow: return "arrow";
    case ECursor::SizeNWSE: return "resize";
    case ECursor::Hand: return "hand";
    case ECursor::IBeam: return "ibeam";
  }
  return "arrow";
}

// Audio reaches the plug-in in blocks of at most this many frames, and the editor every 20 ms.
constexpr int kBlockSize = 512;
// At 48 kHz a 20 ms slice is 960 frames.
constexpr double kSliceSeconds = 0.02;

// A menu row's index as typed in "pick": a whole number, nothing else.
bool ReadIndex(const std::string& word, int& out)
{
  double v = 0.0;
  // Fractions, negatives and anything above 10000 fail: "2" gives 2, while "2.5" and "-1" are
  // rejected.
  if (!os::ParseNumber(word, v) || v != std::floor(v) || v < 0.0 || v > 10000.0) return false;
  out = static_cast<int>(v);
  return true;
}
} // namespace

ShotSession::ShotSession()
{
  // get() must come before the move that hands ownership to the harness; mPlugin then stays valid
  // for as long as the harness lives.
  auto plugin = std::make_unique<NotingPlugin>(mSentMutex, mSent);
  mPlugin = plugin.get();
  mHost = std::make_unique<iplug::testing::HostHarness>(std::move(plugin));
}

ShotSession::~ShotSession()
{
  // The destructor body runs before any member is destroyed, so the editor closes while the
  // harness and plug-in still exist.
  if (mHost->Editor()) mHost->CloseEditor();
}

// The name is everything before the first '=' and the value everything after it, so the value may
// itself contain '='. The first parameter with that exact name wins, and its StringToValue gives
// the plain value, which must lie in the parameter's range. For a range of 0 to 1, "x=2" fails
// with x takes 0.00 to 1.00.
bool ShotSession::FindParam(const std::string& assignment, int& idx, double& plain, std::string& error) const
{
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos)
  {
    error = "no '=' in " + assignment;
    return false;
  }
  const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  for (int i = 0; i < mPlugin->NParams(); ++i)
  {
    const iplug::IParam* p = mPlugin->GetParam(i);
    if (!p || name != p->GetName()) continue;
    if (!p->StringToValue(value, plain))
    {
      error = "cannot read \"" + value + "\" for " + name;
      return false;
    }
    if (plain < p->GetMin() || plain > p->GetMax())
    {
      error = name + " takes " + os::FormatFixed(p->GetMin(), 2) + " to " + os::FormatFixed(p->GetMax(), 2) + ", not \"" +
              value + "\"";
      return false;
    }
    idx = i;
    return true;
  }
  error = "no parameter named " + name;
  return false;
}

bool ShotSession::Set(const std::string& assignment, std::string& error)
{
  int idx = -1;
  double plain = 0.0;
  if (!FindParam(assignment, idx, plain, error)) return false;
  // The value changes here with no report; OpenEditor's ReportAll announces it later as a preset
  // recall.
  mPlugin->GetParam(idx)->Set(plain);
  return true;
}

bool ShotSession::LoadPreset(const std::string& path, std::string& error)
{
  // As a new instance reads its default preset: the values set, reported when the editor opens.
  std::string name;
  // name receives the preset's name, which is not used further.
  if (!mPlugin->_LoadPresetXML(*mPlugin, path, &name, true, false, false))
  {
    error = "it is not a preset file of this plug-in";
    return false;
  }
  return true;
}

bool ShotSession::Restore(const std::vector<uint8_t>& bytes, std::string& error)
{
  // The framing is the magic and a version, 4 bytes each.
  constexpr size_t kFraming = 8;
  int32_t magic = 0;
  if (bytes.size() >= 4) std::memcpy(&magic, bytes.data(), 4);
  // The framing is stripped only when the first 4 bytes hold the chunk magic and more than the 8
  // framing bytes follow; any other input is read as a bare state block.
  const size_t start = magic == vst2::kChunkMagic && bytes.size() > kFraming ? kFraming : 0;
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data() + start, static_cast<int>(bytes.size() - start));
  const auto read = mHost->RestoreState(chunk);
  // A restore that applies but leaves bytes unread also fails, so trailing data is rejected.
  if (!read.applied || read.pos != chunk.Size())
  {
    error = "the state does not read";
    return false;
  }
  return true;
}

void ShotSession::SetAudio(std::unique_ptr<ShotAudio> audio, int outputs)
{
  mAudio = std::move(audio);
  // The input is always stereo; outputs is 1 or 2, as given on the command line.
  mHost->SetChannels(2, outputs);
}

void ShotSession::ResetProcessor()
{
  // Without audio, silence at 48 kHz is made so that Rate() below has an object to read.
  if (!mAudio) mAudio = ShotAudio::Silence(0.0);
  mHost->Reset(mAudio->Rate(), kBlockSize);
}

bool ShotSession::OpenEditor()
{
  // As a state restore: every parameter reported with "Preset", then the host resumes.
  mHost->ReportAll(iplug::kPresetRecall);
  // The reset comes after the reports and before the editor opens, and only when audio was set.
  if (mAudio) ResetProcessor();
  if (!mHost->OpenEditor()) return false;
  // A first frame is drawn at once, before any audio or event.
  Frame();
  return true;
}

void ShotSession::Frame() { mHost->DrawFrame(); }

bool ShotSession::PlayAudio(double seconds, std::string& error)
{
  if (!mAudio) ResetProcessor();
  const double rate = mAudio->Rate();
  // Each slice has at least one frame, however low the rate.
  const int64_t slice = std::max<int64_t>(1, std::llround(rate * kSliceSeconds));
  // At 48 kHz, 0.05 s is 2400 frames, played as slices of 960, 960 and 480.
  const int64_t total = std::llround(seconds * rate);
  std::vector<double> l, r, outL, outR;
  for (int64_t done = 0; done < total; done += slice)
  {
    const int n = static_cast<int>(std::min(slice, total - done));
    if (!mAudio->Next(n, l, r, error)) return false;
    // kBlockSize is passed as the block limit; time then moves on by the slice's length, so each
    // idle tick sees the audio's time.
    mHost->Process(l, r, outL, outR, kBlockSize);
    mHost->AdvanceTime(static_cast<double>(n) / rate);
    mHost->IdleTick();
  }
  // Only one frame is drawn, after the whole stretch.
  Frame();
  return true;
}

bool ShotSession::Pick(const std::string& path, std::string& error)
{
  IGraphics* ui = mHost->Editor();
  IPopupMenuControl* menu = ui ? ui->GetPopupMenuControl() : nullptr;
  if (!menu || !menu->IsOpen())
  {
    error = "pick: no menu is open";
    return false;
  }
  // Each part of the path is a row at the next menu level. Every row is hovered, and only the last
  // part's row is clicked. For example, "2/0" hovers row 2 at level 0, then hovers and clicks row
  // 0 at level 1.
  std::istringstream in(path);
  int level = 0;
  for (std::string part; std::getline(in, part, '/'); ++level)
  {
    int row = -1;
    // An unreadable index gives an empty IRECT, so bad text and a missing row fail alike.
    const IRECT r = ReadIndex(part, row) ? menu->ItemRect(level, row) : IRECT();
    if (!r.HasArea())
    {
      error = "pick: no item " + path;
      return false;
    }
    mHost->Move(r.MW(), r.MH());
    if (in.peek() == EOF) mHost->Click(r.MW(), r.MH());
  }
  return true;
}

bool ShotSession::Do(const std::string& text, std::string& error)
{
  const ShotEvent e = SplitEvent(text);
  std::vector<float> n;
  // Verbs that take no numbers pass here with n empty; malformed numbers fail before any time
  // advances.
  if (!ReadEventNumbers(e, n, error)) return false;
  // When too few numbers were given, the event matches no later branch, and the final check keeps
  // this message; "click 10" fails with "needs 2 numbers".
  auto need = [&](size_t count) {
    if (n.size() >= count) return true;
    error = "\"" + text + "\" needs " + std::to_string(count) + " numbers";
    return false;
  };
  // A gesture starts a while after the one before, so two events are never one double click.
  if (e.verb != "dblclick") mHost->AdvanceTime(1.0);
  // A last word "ctrl" holds Control, and only "press" passes it on.
  iplug::igraphics::IMouseMod mod;
  mod.C = !e.words.empty() && e.words.back() == "ctrl";
  if (e.verb == "hover" && need(2))
    mHost->Move(n[0], n[1]);
  else if (e.verb == "press" && need(2))
    mHost->Press(n[0], n[1], mod);
  else if (e.verb == "release" && need(2))
    mHost->Release(n[0], n[1]);
  else if (e.verb == "click" && need(2))
    mHost->Click(n[0], n[1]);
  else if (e.verb == "dblclick" && need(2))
    mHost->DoubleClick(n[0], n[1]);
  else if (e.verb == "drag" && need(4))
  {
    // Window pixels from the press on, so a drag that rescales keeps its course.
    const float s = mHost->Editor() ? mHost->Editor()->GetDrawScale() : 1.f;
    // The press goes through the harness in editor pixels; the move and the release are sent
    // straight to the editor in window pixels.
    mHost->Press(n[0], n[1]);
    // The move uses the scale read before the press; at scale 2, an end point of 100,50 becomes
    // 200,100.
    mHost->OnUIThread([&] {
      if (IGraphics* ui = mHost->Editor()) ui->OnMouseMove(n[2] * s, n[3] * s, {});
    });
    Frame();
    mHost->OnUIThread([&] {
      // The release reads the scale again, since the move may have changed it.
      if (IGraphics* ui = mHost->Editor()) ui->OnMouseUp(n[2] * ui->GetDrawScale(), n[3] * ui->GetDrawScale(), {});
    });
  }
  else if (e.verb == "wheel" && need(3))
    mHost->Wheel(n[0], n[1], n[2]);
  else if (e.verb == "pick" && !e.words.empty())
  {
    // Pick's own error is kept.
    if (!Pick(e.words[0], error)) return false;
  }
  else if (e.verb == "escape")
    mHost->Key(EKey::Escape);
  else if (e.verb == "tick")
  {
    // "tick" alone is one tick; ReadEventNumbers has already limited N to a whole number up to
    // kMaxTicks.
    const int count = n.empty() ? 1 : static_cast<int>(n[0]);
    for (int i = 0; i < count; ++i)
    {
      // Each tick is 20 ms of time, an idle pass and a frame, so "tick 50" spans one second.
      mHost->AdvanceTime(0.02);
      mHost->IdleTick();
      Frame();
    }
  }
  else if (e.verb == "automate" && !e.words.empty())
  {
    int idx = -1;
    double plain = 0.0;
    // Everything after the first space is the assignment, so a parameter name containing spaces
    // still reads.
    if (!FindParam(text.substr(text.find(' ') + 1), idx, plain, error)) return false;
    const double normalized = mPlugin->GetParam(idx)->ToNormalized(plain);
    // The host call runs on a thread of its own, joined before going on, so it arrives from a
    // thread other than the one running the events.
    std::thread([&] { mHost->SetParamFromHost(idx, normalized); }).join();
  }
  else if (e.verb == "audio" && !e.words.empty())
  {
    double seconds = 0.0;
    // A time out of range fails here before any audio plays.
    if (!ParseShotSeconds(e.words[0], seconds, error) || !PlayAudio(seconds, error)) return false;
  }
  else if (e.verb == "host-bypass" && !e.words.empty() && (e.words[0] == "0" || e.words[0] == "1"))
    mHost->SetBypassed(e.words[0] == "1");
  else if (e.verb == "close")
    mHost->CloseEditor();
  else if (e.verb == "open")
  {
    // A failed open only sets the error; the check below turns that into false.
    if (!mHost->OpenEditor()) error = "the editor did not open";
  }
  else if (error.empty())
    error = "unknown event \"" + text + "\"";
  // Any error set in a branch, including one from need, fails the event; a frame is drawn only
  // after a success.
  if (!error.empty()) return false;
  Frame();
  return true;
}

bool ShotSession::WritePNG(const std::string& path)
{
  IGraphics* ui = mHost->Editor();
  // The picture is taken at the editor's own draw scale; with no editor there is no picture.
  return ui && mHost->WritePNG(path, ui->GetDrawScale());
}

bool ShotSession::WindowSize(int& width, int& height)
{
  IGraphics* ui = mHost->Editor();
  if (!ui) return false;
  width = ui->WindowWidth();
  height = ui->WindowHeight();
  return true;
}

bool ShotSession::Hit(float x, float y, std::string& line, std::string& error)
{
  bool inside = false;
  // The work runs on the harness's UI thread. The message for a point outside is set first and
  // cleared only once the point is inside, so every exit leaves either a line or an error.
  mHost->OnUIThread([&] {
    IGraphics* ui = mHost->Editor();
    if (!ui) return;
    char text[128];
    std::snprintf(text, sizeof(text), "outside the editor (%d x %d editor pixels)", ui->Width(), ui->Height());
    error = text;
    // Bounds are in editor pixels: x runs from 0 up to, but not including, Width().
    inside = x >= 0.f && y >= 0.f && x < static_cast<float>(ui->Width()) && y < static_cast<float>(ui->Height());
    if (!inside) return;
    error.clear();
    const IControl* c = ui->ControlAt(x, y);
    if (!c)
    {
      line = "control none";
      return;
    }
    const int index = ui->GetControlIdx(c);
    const iplug::IParam* p = c->GetParam();
    std::snprintf(text, sizeof(text), "control %s tag %d param %d",
                  index >= 0 ? std::to_string(index).c_str() : "resizer", c->GetTag(), c->GetParamIdx());
    line = text;
    if (p) line += std::string(" \"") + p->GetName() + "\"";
  });
  // With no editor, the lambda set nothing, so this message is the one reported.
  if (!inside && error.empty()) error = "the editor is not open";
  return inside;
}

std::string ShotSession::Dump()
{
  std::ostringstream out;
  char line[512];
  if (IGraphics* ui = mHost->Editor())
  {
    for (int i = 0; i < ui->NControls(); ++i)
    {
      const IControl* c = ui->GetControl(i);
      const IRECT& r = c->GetRECT();
      // One line per control, in list order, with its rectangle, flags, value, frame and text.
      std::snprintf(line, sizeof(line), "control %d %s %g %g %g %g hidden=%d disabled=%d value=%g frame=%d text=%s\n",
                    i, ClassName(c), r.L, r.T, r.R, r.B, c->IsHidden(), c->IsDisabled(), c->GetValue(), FrameOf(c),
                    TextOf(c).c_str());
      out << line;
    }
    if (const ICornerResizerControl* c = ui->GetCornerResizer())
    {
      const IRECT& r = c->GetRECT();
      std::snprintf(line, sizeof(line), "control - IBCornerResizerControlKS %g %g %g %g hidden=%d disabled=%d "
                    "value=0 frame=%d text=\n",
                    r.L, r.T, r.R, r.B, c->IsHidden(), c->IsDisabled(),
                    c->GetMouseIsOver() || ui->GetResizingInProgress() ? 2 : 1);
      out << line;
    }
    const HeadlessWindow* w = mHost->Window();
    std::snprintf(line, sizeof(line), "editor scale=%g width=%d height=%d tooltips=%d cursor=%s\n",
                  ui->GetDrawScale(), ui->WindowWidth(), ui->WindowHeight(), ui->TooltipsEnabled(),
                  CursorName(w ? w->Cursor() : ECursor::Arrow));
    out << line;
    const IPopupMenuControl* menu = ui->GetPopupMenuControl();
    // Rows of the top level print as "menu I" and rows of deeper levels as "menu L:I".
    for (int level = 0; menu && level < menu->NPanels(); ++level)
    {
      const IPopupMenu* m = menu->GetMenu(level);
      for (int i = 0; m && i < m->NItems(); ++i)
        out << "menu " << (level ? std::to_string(level) + ":" : "") << i << " \"" << m->GetItemText(i)
            << "\" checked=" << m->GetItem(i)->GetChecked() << "\n";
    }
    const int over = ui->GetMouseOver();
    // A tooltip is listed only when tooltips are on and the control under the mouse has one.
    if (const IControl* c = ui->GetControl(over); c && !c->GetTooltip().empty() && ui->TooltipsEnabled())
      out << "tooltip \"" << c->GetTooltip() << "\"\n";
  }
  else
    out << "editor closed\n";
  for (const std::string& url : mHost->Services().openedUrls) out << "url " << url << "\n";
  {
    // The list is read under the same lock the plug-in writes it under.
    std::lock_guard<std::mutex> lock(*mSentMutex);
    for (const auto& [idx, source] : *mSent) out << "sent " << idx << " " << SourceName(source) << "\n";
  }
  // Each parameter inform that the harness's host recorded, with its normalized value to 6
  // decimals.
  for (const auto& inform : mHost->Host().ParamInforms())
  {
    std::snprintf(line, sizeof(line), "host %d %.6f\n", inform.idx, inform.normalized);
    out << line;
  }
  for (int i = 0; i < mPlugin->NParams(); ++i)
  {
    const iplug::IParam* p = mPlugin->GetParam(i);
    std::snprintf(line, sizeof(line), "param %d %g \"%s\"\n", i, p->Value(), p->GetDisplay().c_str());
    out << line;
  }
  for (size_t i = 0; i < mPlugin->mMeters.size(); ++i)
  {
    // Each meter's snapshot is converted to decibels before printing.
    const MeterLevelsDb db = LevelsDb(ReadMeterSnapshot(mPlugin->mMeters[i]));
    std::snprintf(line, sizeof(line), "meters %zu level=%.2f held=%.2f max=%.2f\n", i, db.mLevel, db.mHeld, db.mMax);
    out << line;
  }
  return out.str();
}
