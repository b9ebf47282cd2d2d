// Dialogs the stand-in host runs for the plug-in through one of its private callbacks: the
// host sends the create, set-up and set-values events, then plays the person through the
// dialog driver (item hits, moves) and ends with confirm or cancel.
#include "hostsim/Host.h"

namespace hostsim {
namespace {

namespace fn = hostapi::fn;

// The values handed back through the answer pointer once the dialog ends.
constexpr int32_t kAnswerConfirmed = 2;
constexpr int32_t kAnswerCancelled = 1;

// Sends one event; false when the plug-in has no such callback.
bool Send(Host& h, int32_t code, hostapi::DialogCallbackRecord& r, int32_t message, int32_t item = 0) {
  // Every event reuses one record, so message, item and handled are reset each time, while fields
  // the plug-in filled earlier, such as templateId, stay.
  r.message = message;
  r.item = item;
  r.handled = 0;
  return h.Fire(code, &r).has_value();
}

// The middle argument is unused; the checks run in order, so a null answer is reported before an
// unknown callback or a dialog already running.
int32_t RunPluginDialog(int32_t code, int32_t, int32_t* answer) {
  if (answer == nullptr) return hostapi::kErrBadParam;
  Host& h = Host::Current();
  ApplicationState& app = h.app();
  if (!h.HasCallback(code)) return hostapi::kErrBadId;
  if (app.runningDialog != nullptr) return hostapi::kErrBadParam;  // one plug-in dialog at a time

  PluginDialogView view;
  view.callbackCode = code;
  // The other functions in this file reach the dialog only through this pointer to the local view,
  // which is cleared before the view is moved into dialogsRun.
  app.runningDialog = &view;
  hostapi::DialogCallbackRecord r{};
  Send(h, code, r, hostapi::kDialogCreate);
  view.templateId = r.templateId;
  if (const std::u16string* t = h.StringFor(r.title)) view.title = *t;
  // The title arrives as a host string id; its text is copied first and the string is then
  // released.
  if (r.title != 0) h.ReleaseString(r.title);
  Send(h, code, r, hostapi::kDialogCreated);
  Send(h, code, r, hostapi::kDialogSetUpItems);
  Send(h, code, r, hostapi::kDialogSetValues);

  // If the driver uses up kMaxDialogActions steps without confirming or cancelling, the dialog
  // ends as cancelled.
  DialogAction::Kind end = DialogAction::kCancel;
  for (int step = 0; step < kMaxDialogActions; ++step) {
    // With no driver set, the first step confirms at once.
    const DialogAction a = app.dialogDriver ? app.dialogDriver(view) : DialogAction::Confirm();
    if (a.kind == DialogAction::kConfirm || a.kind == DialogAction::kCancel) {
      end = a.kind;
      break;
    }
    if (a.kind == DialogAction::kHitItem) {
      view.hits.push_back(a.item);
      Send(h, code, r, hostapi::kDialogItemHit, a.item);
    } else {
      view.position = a.to;
      Send(h, code, r, hostapi::kDialogMoved);
    }
  }
  if (end == DialogAction::kConfirm) {
    Send(h, code, r, hostapi::kDialogConfirm);
    view.answer = kAnswerConfirmed;
  } else {
    Send(h, code, r, hostapi::kDialogCancel);
    view.answer = kAnswerCancelled;
  }
  app.runningDialog = nullptr;
  *answer = view.answer;
  app.dialogsRun.push_back(std::move(view));
  return 0;
}

PluginDialogView* Running() { return Host::Current().app().runningDialog; }

int32_t GetDialogPosition(hostapi::HostPoint* out) {
  PluginDialogView* d = Running();
  if (d == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = d->position;
  return 0;
}

// Sets the position to the given point plus the deltas; *point itself is left as it was.
int32_t MoveDialog(hostapi::HostPoint* point, int32_t dv, int32_t dh) {
  PluginDialogView* d = Running();
  if (d == nullptr) return hostapi::kErrBadId;
  if (point == nullptr) return hostapi::kErrBadParam;
  d->position = {point->v + dv, point->h + dh};
  return 0;
}

int32_t SetButtonRole(int32_t item, int32_t isDefault, int32_t role) {
  PluginDialogView* d = Running();
  if (d == nullptr) return hostapi::kErrBadId;
  // Only role 2 with isDefault sets the OK item and role 1 the cancel item; other roles still
  // succeed with no effect.
  if (role == 2 && isDefault != 0) d->okItem = item;
  if (role == 1) d->cancelItem = item;
  return 0;
}

int32_t AddItem(int32_t item, int32_t) {
  PluginDialogView* d = Running();
  if (d == nullptr) return hostapi::kErrBadId;
  // emplace leaves an already added item's value untouched; the second argument is unused.
  d->values.emplace(item, 0);
  return 0;
}

int32_t SetItemValue(int32_t item, int32_t value) {
  PluginDialogView* d = Running();
  if (d == nullptr) return hostapi::kErrBadId;
  auto it = d->values.find(item);
  if (it == d->values.end()) return hostapi::kErrBadId;  // not an item the plug-in added
  it->second = value;
  return 0;
}

}  // namespace

void RegisterPluginDialogFunctions(Host& host) {
  host.Implement<fn::XTRunPluginDialog>(&RunPluginDialog);
  host.Implement<fn::XTGetDialogPosition>(&GetDialogPosition);
  host.Implement<fn::XTMoveDialog>(&MoveDialog);
  host.Implement<fn::XTSetDialogButtonRole>(&SetButtonRole);
  host.Implement<fn::XTAddDialogItem>(&AddItem);
  host.Implement<fn::XTSetDialogItemValue>(&SetItemValue);
}

}  // namespace hostsim
