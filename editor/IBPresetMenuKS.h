/*
 * Declares the preset bar control and the file-source interface it implements. The plug-in sends
 * actions and then reads the last chosen file name through ChosenFile. The control keeps its own
 * copy of the menu, a position in the factory list, the hovered zone, and the folder and extension
 * used for file prompts.
 */
#pragma once

#include <string>

#include "editor/PresetFileSource.h"
#include "platform/iplug/graphics/IBitmap.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"

namespace iplug
{
struct IPreset;
}
class Ombrelnogpu;
class IPresetLibrary;

// The preset browser at the top of the editor: the current preset's name and two arrows.
class IBPresetMenuKS : public iplug::igraphics::IControl, public PresetFileSource
{
public:
  // The arrow rectangles are one frame of their bitmap, placed at the given positions. Any action
  // id below zero is never sent. maxNameLength limits the shown name before it is drawn into
  // textRect.
  IBPresetMenuKS(Ombrelnogpu* plug, const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& nameRect,
                 const iplug::igraphics::IRECT& textRect, const iplug::igraphics::IText& text, float prevX,
                 float prevY, const iplug::igraphics::IBitmap& prevBitmap, float nextX, float nextY,
                 const iplug::igraphics::IBitmap& nextBitmap, int actLoad, int actSave, int actSaveDefault,
                 int actRescan, int actAfterReset, int actAfterRecall, IPresetLibrary* library,
                 const std::string& folder, const std::string& extension, const std::string& extension2,
                 int maxNameLength, bool showArrows, bool userPickByFile);

  // Empty until a prompt answers, and empty again after a cancelled prompt.
  const std::string& ChosenFile() const override { return mFileName; }

  const iplug::igraphics::IRECT& GetNameRect() const { return mNameRect; }
  const iplug::igraphics::IRECT& GetTextRect() const { return mTextRect; }
  const iplug::igraphics::IRECT& GetPrevRect() const { return mPrevRect; }
  const iplug::igraphics::IRECT& GetNextRect() const { return mNextRect; }
  int GetActLoad() const { return mActLoad; }
  int GetActSave() const { return mActSave; }
  int GetActSaveDefault() const { return mActSaveDefault; }
  int GetActRescan() const { return mActRescan; }
  int GetMaxNameLength() const { return mMaxNameLength; }
  int GetPresetPos() const { return mPresetPos; }
  const std::string& GetFolder() const { return mFolder; }

  void OnInit() override;
  void OnPress(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnHover(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnLeave() override;
  void OnMenuPick(iplug::igraphics::IPopupMenu* menu) override;
  void Paint(iplug::igraphics::IGraphics& g) override;

protected:
  // None means the point is outside the name and outside any shown arrow.
  enum class EZone { None, Name, Prev, Next };
  EZone ZoneAt(float x, float y) const;
  void BuildMenu();
  void PickMain(int idx);
  void PickFactory(int idx);
  void PickUser(int idx);
  void AskForFile(bool save);
  void Step(int delta);
  // Puts the record into slot 0 and restores it from there, as a host's program change would.
  void RecallPreset(const iplug::IPreset& record, bool paramsOnly);
  void SendAction(int id);
  std::string CurrentName() const;

  // Rebuilt on each press on the name.
  iplug::igraphics::IPopupMenu mMenu;
  // Non-owning pointers into mMenu's submenus, or null when the matching list is empty.
  iplug::igraphics::IPopupMenu* mFactoryMenu = nullptr;
  iplug::igraphics::IPopupMenu* mUserMenu = nullptr;
  EZone mHover = EZone::None;
  // Starts as the configured folder and follows the folder of each file actually chosen.
  std::string mFolder;
  std::string mFileName;
  std::string mExtension;
  std::string mExtension2;
  int mActSave;
  int mActSaveDefault;
  int mActLoad;
  int mActRescan;
  int mActAfterReset;
  int mActAfterRecall;
  Ombrelnogpu* mPlug;
  IPresetLibrary* mLibrary;
  int mMaxNameLength;
  // An index into the factory presets only: set by factory picks and arrows, reset to 0 by user
  // picks.
  int mPresetPos = 0;
  // mNameRect is the hover and click area, while mTextRect is where the name is drawn and clipped.
  iplug::igraphics::IRECT mNameRect;
  iplug::igraphics::IRECT mTextRect;
  iplug::igraphics::IRECT mPrevRect;
  iplug::igraphics::IRECT mNextRect;
  iplug::igraphics::IBitmap mPrevBitmap;
  iplug::igraphics::IBitmap mNextBitmap;
  bool mShowArrows;
  // When set, user picks reload the record from its file path instead of using the stored record.
  bool mUserPickByFile;
  std::string mUserFileFolder;
};
