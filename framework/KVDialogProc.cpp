// The one dialog procedure of every KVDialog: window messages become the dialog's events.
#include "framework/KVDialog.h"

namespace vorn {

namespace {

// Holds a reference on the dialog while its handlers run, so that a handler that releases the
// last other reference does not pull the dialog from under the procedure.
class HoldDialog {
 public:
  explicit HoldDialog(KVDialog* dialog) : dialog_(dialog) { dialog_->Retain(); }
  ~HoldDialog() { dialog_->Release(); }
  HoldDialog(const HoldDialog&) = delete;
  HoldDialog& operator=(const HoldDialog&) = delete;

 private:
  KVDialog* dialog_;
};

// WM_COMMAND words whose notification is below this, with no control window, are menu and
// accelerator commands; the dialogs do not take them.
constexpr WORD kFirstControlNotification = 2;

int32_t AsHandled(int32_t handlerAnswer) { return handlerAnswer == 0 ? 1 : 0; }

int32_t EventForMouse(UINT message) {
  if (message == WM_LBUTTONDOWN) return EventMouseDown;
  if (message == WM_LBUTTONUP) return EventMouseUp;
  return EventDoubleClick;
}

}  // namespace

INT_PTR KVDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<KVDialog*>(lParam);
    if (dialog == nullptr) return 0;
    HoldDialog hold(dialog);
    if (RegisterDialogWindow(window, dialog) != kMemOk) {
      EndDialog(window, -1);  // a dialog the procedure cannot find again cannot run
      return 1;
    }
    dialog->window = window;
    SetFocus(window);
    dialog->HandleEvent(EventSetUp, 0, intptr_t(window));
    if (dialog->title->Length() > 0) SetWindowTextA(window, dialog->title->Data());
    SetWindowPos(window, dialog->parentWindow == 0 ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
    return 1;
  }
  KVDialog* dialog = FindDialogForWindow(window, nullptr);
  if (dialog == nullptr) return 0;
  HoldDialog hold(dialog);
  switch (message) {
    case WM_COMMAND: {
      if (HIWORD(wParam) < kFirstControlNotification && lParam == 0) return 0;
      const int32_t id = LOWORD(wParam);
      bool accepted = false;
      if (wParam == 1) {
        dialog->result = 1;
        accepted = dialog->HandleEvent(EventOk, id, 0) != 0;
      } else if (wParam == 2) {
        accepted = dialog->HandleEvent(EventCancel, id, 0) != 0;
      } else {
        accepted = dialog->HandleEvent(EventCommand, id, 0) == 0;
      }
      if (accepted) {
        dialog->HandleEvent(EventClose, 0, 0);
        EndDialog(window, dialog->result);
      }
      return 1;
    }
    case WM_SYSCOMMAND:
      if (wParam != SC_CLOSE) return 0;
      dialog->HandleEvent(EventClose, 0, 0);
      EndDialog(window, dialog->result);
      return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return AsHandled(
          dialog->HandleEvent(message == WM_KEYDOWN ? EventKeyDown : EventKeyUp, int32_t(wParam), 0));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return AsHandled(dialog->HandleEvent(EventForMouse(message), int32_t(lParam), 0));
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      auto* graphics = new KVGraphics(item->hDC);
      const KVRect rect{double(item->rcItem.left), double(item->rcItem.top),
                        double(item->rcItem.right - item->rcItem.left),
                        double(item->rcItem.bottom - item->rcItem.top)};
      const bool selected = (item->itemAction & ODA_SELECT) != 0 || (item->itemState & ODS_SELECTED) != 0;
      dialog->DrawItem(graphics, int32_t(item->CtlID), int32_t(item->itemID), rect,
                       selected ? kDrawItemSelected : 0);
      graphics->Release();
      return 0;
    }
    case WM_DESTROY:
      EndDialog(window, dialog->result);
      UnregisterDialogWindow(window);
      if (dialog->window == window) dialog->window = 0;
      return 1;
    default:
      return 0;
  }
}

}  // namespace vorn
