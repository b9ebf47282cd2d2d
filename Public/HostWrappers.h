// One named wrapper per host function the plug-in calls, named by its role. Each forwards to
// CallHost<>, which checks the arguments against the function's signature at compile time.
#pragma once

#include "Public/HostCalls.h"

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

// Pages, spreads, master pages, sections, guides and rectangles
VORN_HOST_WRAPPER(XTGetSpreadBox)
VORN_HOST_WRAPPER(XTGoToPage)
VORN_HOST_WRAPPER(XTGetLastPage)
VORN_HOST_WRAPPER(XTInsertPages)
VORN_HOST_WRAPPER(XTGetPageInfo)
VORN_HOST_WRAPPER(XTGetCurrentPage)
VORN_HOST_WRAPPER(XTGetSpreadCount)
VORN_HOST_WRAPPER(XTGetPagePosition)
VORN_HOST_WRAPPER(XTGoToSpread)
VORN_HOST_WRAPPER(XTStartSection)
VORN_HOST_WRAPPER(XTGetFirstPageSide)
VORN_HOST_WRAPPER(XTGetMasterCount)
VORN_HOST_WRAPPER(XTGetMasterPageCount)
VORN_HOST_WRAPPER(XTApplyMaster)
VORN_HOST_WRAPPER(XTShowMasterPage)
VORN_HOST_WRAPPER(XTNewMasterPage)
VORN_HOST_WRAPPER(XTMasterViewShown)
VORN_HOST_WRAPPER(XTSetMasterName)
VORN_HOST_WRAPPER(XTGuideCount)
VORN_HOST_WRAPPER(XTGetGuide)
VORN_HOST_WRAPPER(XTSetGuide)
VORN_HOST_WRAPPER(XTDeleteGuide)
VORN_HOST_WRAPPER(XTAddGuide)
VORN_HOST_WRAPPER(XTInsetRect)
VORN_HOST_WRAPPER(XTOffsetRect)

// Box records, boxes, shapes and the picture view
VORN_HOST_WRAPPER(XTDisposeBoxRecord)
VORN_HOST_WRAPPER(XTNewBoxRecord)
VORN_HOST_WRAPPER(XTGetBoxRecord)
VORN_HOST_WRAPPER(XTPutBoxRecord)
VORN_HOST_WRAPPER(XTSetXTBox)
VORN_HOST_WRAPPER(XTGetBoxShapeType)
VORN_HOST_WRAPPER(XTFirstBoxOfSpread)
VORN_HOST_WRAPPER(XTNextBoxOfSpread)
VORN_HOST_WRAPPER(XTDeleteBox)
VORN_HOST_WRAPPER(XTGetCurrentBox)
VORN_HOST_WRAPPER(XTSetCurrentBox)
VORN_HOST_WRAPPER(XTInstallBox)
VORN_HOST_WRAPPER(XTBoxExists)
VORN_HOST_WRAPPER(XTGetBoxBounds)
VORN_HOST_WRAPPER(XTAddShapePoint)
VORN_HOST_WRAPPER(XTAddContour)
VORN_HOST_WRAPPER(XTUpdateContour)
VORN_HOST_WRAPPER(XTGetShapeBounds)
VORN_HOST_WRAPPER(XTGetContourBounds)
VORN_HOST_WRAPPER(XTEndContour)
VORN_HOST_WRAPPER(XTShapeIsClosed)
VORN_HOST_WRAPPER(XTEndShape)
VORN_HOST_WRAPPER(XTDisposeShape)
VORN_HOST_WRAPPER(XTShapeIsEmpty)
VORN_HOST_WRAPPER(XTScaleShape)
VORN_HOST_WRAPPER(XTNewShape)
VORN_HOST_WRAPPER(XTMapShape)
VORN_HOST_WRAPPER(XTNormalizeShape)
VORN_HOST_WRAPPER(XTUpdateShape)
VORN_HOST_WRAPPER(XTIsPictureBox)
VORN_HOST_WRAPPER(XTGetBoxPicture)
VORN_HOST_WRAPPER(XTSetPictureOpacity)
VORN_HOST_WRAPPER(XTSetPictureColor)
VORN_HOST_WRAPPER(XTSetPictureShade)
VORN_HOST_WRAPPER(XTGetPictureViewLocked)
VORN_HOST_WRAPPER(XTSetPictureViewMode)
VORN_HOST_WRAPPER(XTSetPictureViewScale1)
VORN_HOST_WRAPPER(XTSetPictureViewScale2)
VORN_HOST_WRAPPER(XTGetPictureState)

// Layer and DropShadow XTensions
VORN_HOST_WRAPPER(XTLayerNameExists)
VORN_HOST_WRAPPER(XTSetActiveLayer)
VORN_HOST_WRAPPER(XTNewLayer)
VORN_HOST_WRAPPER(XTShowLayer)
VORN_HOST_WRAPPER(XTHideLayer)
VORN_HOST_WRAPPER(XTLockLayer)
VORN_HOST_WRAPPER(XTUnlockLayer)
VORN_HOST_WRAPPER(XTSetLayerPrintable)
VORN_HOST_WRAPPER(XTSetLayerColor)
VORN_HOST_WRAPPER(XTMoveLayer)
VORN_HOST_WRAPPER(XTDeleteLayer)
VORN_HOST_WRAPPER(XTSetLayerKeepRunaround)
VORN_HOST_WRAPPER(XTUpdateBoxLayer)
VORN_HOST_WRAPPER(XTMoveBoxToLayer)
VORN_HOST_WRAPPER(XTApplyDropShadow)

}  // namespace vorn
