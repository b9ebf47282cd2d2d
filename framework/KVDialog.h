// The dialog base of the KV class family: a Windows dialog made from a template of the plug-in's
// module, whose window messages become calls of two virtual operations, HandleEvent and
// DrawItem. One dialog procedure, KVDialogProc, serves every dialog; it finds the dialog of a
// window in the window map, a process-wide table of (window, dialog) pairs that lives from the
// library's load to its unload and holds no reference on the dialogs.
//
// A pair is added when the dialog's window is initialised (a second registration of the same
// window replaces the first) and removed when the window is destroyed, so the map never names a
// window that is gone; the destructor removes whatever pair still names the dialog.
//
// Everything runs on the host's thread.
#pragma once

#include <cstdint>

#include "framework/KVGraphics.h"
#include "framework/KVString.h"
#include "framework/MemHandle.h"
#include "platform/Dialogs.h"

namespace vorn {

// The first argument of KVDialog::HandleEvent.
enum DialogEventKind : int32_t {
  EventSetUp = 0,        // WM_INITDIALOG; parameter: the dialog window
  EventCommand = 1,      // a control's command; id: the control
  EventOk = 2,           // IDOK (command word 1)
  EventCancel = 3,       // IDCANCEL (command word 2)
  EventClose = 4,        // the dialog is about to end
  EventKeyDown = 5,      // id: the virtual key
  EventKeyUp = 6,        // id: the virtual key
  EventMouseDown = 7,    // id: the client position, x in the low 16 bits, y in the high
  EventMouseUp = 8,      // id: the client position
  EventDoubleClick = 9,  // id: the client position
};

// DrawItem's state flags.
constexpr int32_t kDrawItemSelected = 1;

class KVDialog : public KVObject {
 public:
  // Without a parent: the dialog window is topmost.
  KVDialog();
  explicit KVDialog(HWND parent);

  // Answers how the event was taken; the base answers 1. For EventOk and EventCancel a non-zero
  // answer ends the dialog; for EventCommand a ZERO answer ends it (a handler that keeps the
  // dialog open answers non-zero); for keys and mouse events a non-zero answer lets the
  // system's own handling happen.
  virtual int32_t HandleEvent(int32_t kind, int32_t id, intptr_t parameter);
  // Draws an owner-drawn item; the base draws nothing. rect: left, top, width and height in the
  // item's device pixels; state: kDrawItemSelected.
  virtual void DrawItem(KVGraphics* graphics, int32_t controlId, int32_t itemId, const KVRect& rect,
                        int32_t state);

  void SetTemplateAndTitle(const char* templateName, const char* title);
  const char* TemplateName() const;
  const char* Title() const;

  // Runs the dialog modally; answers the value it ended with (-1 when it could not run).
  int32_t RunModal();
  // Creates the modeless window on the first call (and again after a failed creation), then
  // handles up to 8 waiting messages of the thread; answers `result` and sets it to 0, so each
  // answer is given once.
  int32_t RunModeless();
  void Show(int32_t flag);

  // The controls, found with GetDlgItem; a missing control makes them do nothing (getters
  // answer 0 or an empty string).
  void SetItemText(int32_t controlId, const char* text);
  void SetProgress(int32_t controlId, int32_t position);
  void SetItemChecked(int32_t controlId, int32_t flag);
  int32_t IsItemChecked(int32_t controlId);
  void EnableItem(int32_t controlId, int32_t flag);
  // A new string the caller releases.
  KVString* GetItemText(int32_t controlId);

  HWND Window() const { return window; }
  HWND ParentWindow() const { return parentWindow; }
  int32_t Result() const { return result; }

 protected:
  ~KVDialog() override;

  int32_t result = 0;  // the dialog's answer
  HWND parentWindow = 0;
  HWND window = 0;
  KVString* templateName = nullptr;
  KVString* title = nullptr;
  int32_t modeless = 0;  // 1 once RunModeless made the window
  int32_t pumping = 0;   // 1 while RunModeless handles waiting messages

  friend INT_PTR KVDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The module the templates come from; set by InitDialogModule.
extern HINSTANCE ModuleInstance;

// At the library's load: keeps the module, gives the system the module's dialog templates and
// creates the empty window map; answers the map.
MemHandle InitDialogModule(HINSTANCE instance);
// At the library's unload: frees the map.
void ShutdownDialogModule();

// The map's operations. RegisterDialogWindow answers kMemOk or the memory failure.
int32_t RegisterDialogWindow(HWND window, KVDialog* dialog);
KVDialog* FindDialogForWindow(HWND window, int32_t* index);
void UnregisterDialogWindow(HWND window);
// Removes every pair that names the dialog.
void UnregisterDialog(const KVDialog* dialog);
int32_t WindowDialogCount();

INT_PTR KVDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the system the module's dialog templates and bitmaps (resources/dialogs).
void RegisterDialogTemplates(HINSTANCE instance);

}  // namespace vorn
