// One named wrapper per host function the plug-in calls, named by its role. Each forwards to
// CallHost<>, which checks the arguments against the function's signature at compile time.
#pragma once

#include "Public/HostCalls.h"

// Each wrapper forwards its arguments unchanged to CallHost for the descriptor type
// hostapi::fn::Name, so every listed name needs a descriptor there with group, host9Entry and
// Signature. Argument types are checked when a call is instantiated, through invoke_result in
// CallHost: a mismatched call does not compile. A group that is not bound, or a function missing
// from this build's list, answers kErrGroupNotBound at run time.
#define VORN_HOST_WRAPPER(Name)                                          \
  template <typename... Args>                                            \
  inline int32_t Name(Args&&... args) {                                  \
    return ::vorn::CallHost<::hostapi::fn::Name>(std::forward<Args>(args)...); \
  }

namespace vorn {

// Host strings
VORN_HOST_WRAPPER(QSBNewFromUnits)
VORN_HOST_WRAPPER(QSBRelease)
VORN_HOST_WRAPPER(QSBCompare)
VORN_HOST_WRAPPER(QSBGetUnits)
VORN_HOST_WRAPPER(QSBGetLength)
VORN_HOST_WRAPPER(QSBNewFromBytes)
VORN_HOST_WRAPPER(QSCNewEmpty)
VORN_HOST_WRAPPER(QSCRelease)
VORN_HOST_WRAPPER(QSBNewFromChars)
VORN_HOST_WRAPPER(QSCNewFromBytes)
VORN_HOST_WRAPPER(QSCInsert)

// Alerts and host error texts
VORN_HOST_WRAPPER(XTShowAlert)
VORN_HOST_WRAPPER(XTEndErrorText)
VORN_HOST_WRAPPER(XTHasErrorText)
VORN_HOST_WRAPPER(XTGetErrorText)

// Host files
VORN_HOST_WRAPPER(XTOpenFile)
VORN_HOST_WRAPPER(XTCloseFile)
VORN_HOST_WRAPPER(XTReadFile)
VORN_HOST_WRAPPER(XTWriteFile)
VORN_HOST_WRAPPER(XTGetFileLength)
VORN_HOST_WRAPPER(XTGetFilePosition)
VORN_HOST_WRAPPER(XTSetFileLength)
VORN_HOST_WRAPPER(XTSetFilePosition)
VORN_HOST_WRAPPER(XTIsDoubleByteTrail)
VORN_HOST_WRAPPER(XTOpenOrCreatePrefsFile)
VORN_HOST_WRAPPER(XTClosePrefsFile)

// Host texts
VORN_HOST_WRAPPER(XTConvertTextInPlace)

// Application: menus, idle, palettes, commands, resources, version, modes
VORN_HOST_WRAPPER(XTNewSubmenu)
VORN_HOST_WRAPPER(XTNewMenuItemId)
VORN_HOST_WRAPPER(XTEnableMenuItem)
VORN_HOST_WRAPPER(XTDisableMenuItem)
VORN_HOST_WRAPPER(XTIsMenuItemEnabled)
VORN_HOST_WRAPPER(XTAttachSubmenu)
VORN_HOST_WRAPPER(XTFindOrMakeMenu)
VORN_HOST_WRAPPER(XTInsertMenu)
VORN_HOST_WRAPPER(XTAppendMenuItem)
VORN_HOST_WRAPPER(XTIsHostBusy)
VORN_HOST_WRAPPER(XTGetSecondPalette)
VORN_HOST_WRAPPER(XTGetFirstPalette)
VORN_HOST_WRAPPER(XTSetPaletteState)
VORN_HOST_WRAPPER(XTDoHostCommand)
VORN_HOST_WRAPPER(XTRegisterResources)
VORN_HOST_WRAPPER(XTReleaseResources)
VORN_HOST_WRAPPER(XTGetHostVersionInfo)
VORN_HOST_WRAPPER(XTSetConversionMode)

// Documents, layouts and document preferences
VORN_HOST_WRAPPER(XTNewDocumentSetup)
VORN_HOST_WRAPPER(XTNewDocument)
VORN_HOST_WRAPPER(XTNewLayout)
VORN_HOST_WRAPPER(XTReleaseDocumentSetup)
VORN_HOST_WRAPPER(XTCloseDocument)
VORN_HOST_WRAPPER(XTCurrentDocumentId)
VORN_HOST_WRAPPER(XTCurrentDocumentWindow)
VORN_HOST_WRAPPER(XTSetAutoSaveInterval)
VORN_HOST_WRAPPER(XTDocumentRefOfId)
VORN_HOST_WRAPPER(XTDocumentIdOf)
VORN_HOST_WRAPPER(XTLayoutOfDocument)
VORN_HOST_WRAPPER(XTSelectDocument)
VORN_HOST_WRAPPER(XTAssetSpaceOf)
VORN_HOST_WRAPPER(XTSetAutoPageInsertion)
VORN_HOST_WRAPPER(XTSetLigatures)
VORN_HOST_WRAPPER(XTSetMeasurementUnits)
VORN_HOST_WRAPPER(XTSetSuperscript)
VORN_HOST_WRAPPER(XTSetSubscript)
VORN_HOST_WRAPPER(XTSetSmallCaps)
VORN_HOST_WRAPPER(XTSetKeepMasterItemChanges)
VORN_HOST_WRAPPER(XTSetBaselineGridIncrement)
VORN_HOST_WRAPPER(XTSetBaselineGridStart)
VORN_HOST_WRAPPER(XTSetShowInvisibles)
VORN_HOST_WRAPPER(XTSetGridsShown)
VORN_HOST_WRAPPER(XTCheckStatus)

// Dialogs the host runs for the plug-in
VORN_HOST_WRAPPER(XTRunPluginDialog)
VORN_HOST_WRAPPER(XTGetDialogPosition)
VORN_HOST_WRAPPER(XTMoveDialog)
VORN_HOST_WRAPPER(XTSetDialogButtonRole)
VORN_HOST_WRAPPER(XTAddDialogItem)
VORN_HOST_WRAPPER(XTSetDialogItemValue)

// Texts
VORN_HOST_WRAPPER(XTToHostText)

// Host memory handles and box data tags
VORN_HOST_WRAPPER(XTDisposeHandle)
VORN_HOST_WRAPPER(XTGetHandleSize)
VORN_HOST_WRAPPER(XTLockHandle)
VORN_HOST_WRAPPER(XTUnlockHandle)
VORN_HOST_WRAPPER(XTNewHandle)
VORN_HOST_WRAPPER(XTGetBoxDataRef)
VORN_HOST_WRAPPER(XTGetBoxData)
VORN_HOST_WRAPPER(XTSetBoxData)

// Host events
VORN_HOST_WRAPPER(XTHandleWaitingEvent)

// Colours
VORN_HOST_WRAPPER(XTGetColorList)
VORN_HOST_WRAPPER(XTFirstColor)
VORN_HOST_WRAPPER(XTNextColor)
VORN_HOST_WRAPPER(XTNewColor)
VORN_HOST_WRAPPER(XTDeleteColor)
VORN_HOST_WRAPPER(XTEndColorChanges)
VORN_HOST_WRAPPER(XTSetColorDescription)
VORN_HOST_WRAPPER(XTColorHasProperty)
VORN_HOST_WRAPPER(XTSetColorSpot)
VORN_HOST_WRAPPER(XTSetColorMark)
VORN_HOST_WRAPPER(XTAddColorInk)
VORN_HOST_WRAPPER(XTColorOfNamedColor)
VORN_HOST_WRAPPER(XTFindColorByName)
VORN_HOST_WRAPPER(XTSetColorName)
VORN_HOST_WRAPPER(XTMakeColorDescription)
VORN_HOST_WRAPPER(XTFindNamedColor)

// Asset spaces and style sheets
VORN_HOST_WRAPPER(XTApplicationAssetSpace)
VORN_HOST_WRAPPER(XTReleaseAssetSpace)
VORN_HOST_WRAPPER(XTAnnounceAssetChange)
VORN_HOST_WRAPPER(XTCountAssets)
VORN_HOST_WRAPPER(XTAssetIdAt)
VORN_HOST_WRAPPER(XTDeleteAsset)
VORN_HOST_WRAPPER(XTAddParaStyleSheet)
VORN_HOST_WRAPPER(XTGetParaStyleSheet)
VORN_HOST_WRAPPER(XTSetParaStyleSheet)
VORN_HOST_WRAPPER(XTAddCharStyleSheet)
VORN_HOST_WRAPPER(XTGetCharStyleSheet)
VORN_HOST_WRAPPER(XTSetCharStyleSheet)

// Fonts
VORN_HOST_WRAPPER(XTGetFontList)
VORN_HOST_WRAPPER(XTBeginFontListChange)
VORN_HOST_WRAPPER(XTFindFont)
VORN_HOST_WRAPPER(XTAddFontToList)
VORN_HOST_WRAPPER(XTGetFontFace)
VORN_HOST_WRAPPER(XTGetFontFaceValue)
VORN_HOST_WRAPPER(XTReleaseFontFace)

// Text of text boxes
VORN_HOST_WRAPPER(XTGetBoxText)
VORN_HOST_WRAPPER(XTSetTextSelection)
VORN_HOST_WRAPPER(XTGetCharAttributes)
VORN_HOST_WRAPPER(XTSetCharAttribute)
VORN_HOST_WRAPPER(XTGetParaAttributes)
VORN_HOST_WRAPPER(XTSetParaAttribute)
VORN_HOST_WRAPPER(XTGetParagraphRuns)
VORN_HOST_WRAPPER(XTInsertText)
VORN_HOST_WRAPPER(XTDeleteText)
VORN_HOST_WRAPPER(XTNextTaggedRun)
VORN_HOST_WRAPPER(XTInsertSpecialCharacter)
VORN_HOST_WRAPPER(XTApplyParaStyleSheet)
VORN_HOST_WRAPPER(XTGetTextStyle)
VORN_HOST_WRAPPER(XTInsertGlyph)

}  // namespace vorn
