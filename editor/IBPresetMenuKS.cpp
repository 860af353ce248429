/*
 * Implements the preset bar. Hover tracks which zone is under the pointer: the name or one of the
 * two arrows. A press on the name sends the rescan action, rebuilds the menu from the library and
 * opens it. A press on an arrow steps through the factory presets by mPresetPos. Every pick ends
 * in RecallPreset, which copies the record into slot 0, restores it and sends the after-reset and
 * after-recall actions. File loads and saves only store the chosen name and send an action. The
 * plug-in reads that name through ChosenFile.
 */
#include "editor/IBPresetMenuKS.h"

#include "editor/EllipsizeMiddle.h"
#include "platform/iplug/graphics/IGEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Ombrelnogpu.h"

using namespace iplug::igraphics;

namespace
{
// A rectangle one bitmap frame in size, with its top-left corner at (x, y).
IRECT FrameAt(float x, float y, const IBitmap& bitmap)
{
  return IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()));
}
} // namespace

IBPresetMenuKS::IBPresetMenuKS(Ombrelnogpu* plug, const IRECT& bounds, const IRECT& nameRect, const IRECT& textRect,
                               const IText& text, float prevX, float prevY, const IBitmap& prevBitmap, float nextX,
                               float nextY, const IBitmap& nextBitmap, int actLoad, int actSave, int actSaveDefault,
                               int actRescan, int actAfterReset, int actAfterRecall, IPresetLibrary* library,
                               const std::string& folder, const std::string& extension,
                               const std::string& extension2, int maxNameLength, bool showArrows,
                               bool userPickByFile)
  : IControl(bounds), mFolder(folder), mExtension(extension), mExtension2(extension2), mActSave(actSave),
    mActSaveDefault(actSaveDefault), mActLoad(actLoad), mActRescan(actRescan), mActAfterReset(actAfterReset),
    mActAfterRecall(actAfterRecall), mPlug(plug), mLibrary(library), mMaxNameLength(maxNameLength),
    mNameRect(nameRect), mTextRect(textRect), mPrevRect(FrameAt(prevX, prevY, prevBitmap)),
    mNextRect(FrameAt(nextX, nextY, nextBitmap)), mPrevBitmap(prevBitmap), mNextBitmap(nextBitmap),
    mShowArrows(showArrows), mUserPickByFile(userPickByFile), mUserFileFolder(folder)
{
  SetTextStyle(text);
  SetDblAsSingleClick(true);
}

namespace
{
// These indices count the separators BuildMenu adds: title 0, separator 1, load 2, reset 3,
// separator 4, save 5, save-as-default 6.
enum EMainItem
{
  kTitle = 0,
  kLoad = 2,
  kResetToDefault = 3,
  kSave = 5,
  kSaveDefault = 6,
};

// Half-open on the right and bottom, so two rectangles that share an edge never both claim a point
// on it.
bool Inside(const IRECT& r, float x, float y) { return x >= r.L && x < r.R && y >= r.T && y < r.B; }
} // namespace

// The name is tested first, so where it overlaps an arrow the name wins. Arrows count only while
// they are shown.
IBPresetMenuKS::EZone IBPresetMenuKS::ZoneAt(float x, float y) const
{
  if (Inside(mNameRect, x, y)) return EZone::Name;
  if (mShowArrows && Inside(mPrevRect, x, y)) return EZone::Prev;
  if (mShowArrows && Inside(mNextRect, x, y)) return EZone::Next;
  return EZone::None;
}

std::string IBPresetMenuKS::CurrentName() const
{
  // A current index outside the plug-in's preset range gives an empty name, and Paint then shows
  // only the ellipsized empty string.
  const int idx = mPlug->GetCurrentPresetIdx();
  return idx >= 0 && idx < mPlug->NPresets() ? mPlug->GetPresetName(idx) : std::string();
}

void IBPresetMenuKS::OnInit() { SetTooltip(("Preset menu: " + CurrentName()).c_str()); }

void IBPresetMenuKS::Paint(IGraphics& g)
{
  const std::string name = CurrentName();
  // The tooltip is refreshed on every paint so it follows preset changes.
  SetTooltip(("Preset menu: " + name).c_str());
  if (mShowArrows)
  {
    g.DrawBitmap(mPrevBitmap, mPrevRect, mHover == EZone::Prev ? 2 : 1, &GetBlend());
    g.DrawBitmap(mNextBitmap, mNextRect, mHover == EZone::Next ? 2 : 1, &GetBlend());
  }
  IText style = GetTextStyle();
  // Hovering the name turns the text white and keeps the style's alpha.
  if (mHover == EZone::Name) style.mFGColor = IColor(style.mFGColor.A, 255, 255, 255);
  const std::string shown = EllipsizeMiddle(name, mMaxNameLength);
  // Wide letters can make even the shortened name wider than its field: it then starts at the
  // field's left edge and is cut at the right one, clear of the title and the arrows.
  IRECT box;
  if (g.MeasureText(style, shown.c_str(), box) > mTextRect.W()) style.mAlign = EAlign::Near;
  g.DrawClippedText(style, shown.c_str(), mTextRect, &GetBlend());
}

void IBPresetMenuKS::OnHover(float x, float y, const IMouseMod&)
{
  const EZone zone = ZoneAt(x, y);
  // Moves inside the same zone cause no redraw.
  if (zone == mHover) return;
  mHover = zone;
  SetDirty(false);
}

void IBPresetMenuKS::OnLeave()
{
  mHover = EZone::None;
  SetDirty(false);
}

void IBPresetMenuKS::OnPress(float x, float y, const IMouseMod&)
{
  switch (ZoneAt(x, y))
  {
    case EZone::Name:
      // The rescan action is sent before BuildMenu reads the library lists.
      SendAction(mActRescan);
      SetDirty(false);
      BuildMenu();
      if (IGraphics* ui = GetUI()) ui->CreatePopupMenu(*this, mMenu, mNameRect);
      SetDirty(false);
      break;
    case EZone::Prev: Step(-1); break;
    case EZone::Next: Step(1); break;
    case EZone::None: break;
  }
}

void IBPresetMenuKS::Step(int delta)
{
  // Only the factory list is stepped. For example, from position 0 with 5 factory presets, Prev
  // does nothing and Next recalls preset 1.
  const int pos = mPresetPos + delta;
  const auto& factory = mLibrary->mFactoryPresets;
  // No wrap-around: at either end the position stays.
  if (pos < 0 || pos >= static_cast<int>(factory.size())) return;
  mPresetPos = pos;
  RecallPreset(*factory[static_cast<size_t>(pos)], true);
}

void IBPresetMenuKS::BuildMenu()
{
  mMenu.Clear();
  // Clear discards the old submenus, so the pointers are reset before they could refer to them.
  mFactoryMenu = mUserMenu = nullptr;
  mMenu.AddItem(">> Preset menu <<");
  mMenu.AddSeparator();
  mMenu.AddItem("Load preset ...");
  mMenu.AddItem("Reset to default");
  mMenu.AddSeparator();
  mMenu.AddItem("Save preset ...");
  mMenu.AddItem("Save as default");
  auto addList = [this](const char* title, const std::vector<std::unique_ptr<IPresetLibrary::Record>>& records) {
    // An empty list adds neither a separator nor a submenu, and its pointer stays null, so
    // OnMenuPick can never send a pick there.
    if (records.empty()) return static_cast<IPopupMenu*>(nullptr);
    auto sub = std::make_unique<IPopupMenu>();
    for (const auto& r : records) sub->AddItem(r->mName);
    mMenu.AddSeparator();
    return mMenu.AddSubmenu(title, std::move(sub));
  };
  mFactoryMenu = addList("Factory", mLibrary->mFactoryPresets);
  mUserMenu = addList("User", mLibrary->mUserPresets);
}

void IBPresetMenuKS::OnMenuPick(IPopupMenu* menu)
{
  SetDirty(false);
  if (!menu) return;
  const int idx = menu->GetChosenItemIdx();
  // Picks are told apart by the submenu's address, which is why the pointers are reset on every
  // rebuild.
  if (menu == mFactoryMenu)
    PickFactory(idx);
  else if (menu == mUserMenu)
    PickUser(idx);
  else if (menu == &mMenu)
    PickMain(idx);
}

void IBPresetMenuKS::PickMain(int idx)
{
  switch (idx)
  {
    case kLoad: AskForFile(false); break;
    case kResetToDefault: RecallPreset(mLibrary->mDefaultPreset, false); break;
    case kSave: AskForFile(true); break;
    case kSaveDefault: SendAction(mActSaveDefault); break;
    // This also covers the separators and any index below zero.
    default: break; // the title only redraws
  }
}

void IBPresetMenuKS::PickFactory(int idx)
{
  const auto& factory = mLibrary->mFactoryPresets;
  if (idx < 0 || idx >= static_cast<int>(factory.size())) return;
  mPresetPos = idx;
  RecallPreset(*factory[static_cast<size_t>(idx)], true);
}

void IBPresetMenuKS::PickUser(int idx)
{
  const auto& user = mLibrary->mUserPresets;
  if (idx < 0 || idx >= static_cast<int>(user.size())) return;
  // After a user pick the factory position returns to 0, so Next then recalls factory preset 1.
  mPresetPos = 0;
  if (!mUserPickByFile)
  {
    RecallPreset(*user[static_cast<size_t>(idx)], true);
    return;
  }
  // The file the record came from: its stored name need not be the file's name.
  const auto& paths = mLibrary->mUserPresetPaths;
  // If the path list is shorter than the record list, the pick is ignored.
  if (idx >= static_cast<int>(paths.size())) return;
  iplug::IPreset record;
  // The record is reset before it is filled from the file.
  ResetPresetRecord(record);
  mPlug->FillXMLPresetFromFile(&record, paths[static_cast<size_t>(idx)], false);
  RecallPreset(record, true);
}

void IBPresetMenuKS::AskForFile(bool save)
{
  IGraphics* ui = GetUI();
  if (!ui) return;
  mFileName.clear();
  // The action is chosen now and captured by value for the callback.
  const int action = save ? mActSave : mActLoad;
  // The answer may come at a later tick; the graphics object drops it when the editor closes,
  // and this control with it.
  ui->PromptForFile(mFileName, mFolder, save ? EFileAction::Save : EFileAction::Open, mExtension.c_str(),
                    [this, action](const std::string& fileName, const std::string& folder) {
                      mFileName = fileName;
                      // A cancelled prompt leaves the folder as it was, but still sends the action
                      // with an empty file name.
                      if (!fileName.empty()) mFolder = folder;
                      SendAction(action);
                      SetDirty(false);
                    });
}

void IBPresetMenuKS::RecallPreset(const iplug::IPreset& record, bool paramsOnly)
{
  // The guard lives until the function returns, so it spans the copy, the restore and both
  // actions.
  const iplug::IPluginBase::EditorRecall recall(*mPlug);
  mPlug->CopyPresetToSlot(record, 0);
  mPlug->RestorePreset(0, paramsOnly);
  // Each action is skipped when its id is negative, as SendAction shows.
  SendAction(mActAfterReset);
  SendAction(mActAfterRecall);
  SetDirty(false);
}

void IBPresetMenuKS::SendAction(int id)
{
  // A negative id marks an action that is not configured.
  if (id < 0) return;
  if (IGEditorDelegate* dlg = GetDelegate()) dlg->SendActionFromUI(id);
}
