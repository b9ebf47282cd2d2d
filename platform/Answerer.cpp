/*
 * Routes the questions the program would put to a user (message boxes, scripted dialogs, file
 * choices) to a replaceable answerer, and logs each one. One process-wide state holds the current
 * answerer and the list of questions asked. The answerer is a DefaultAnswerer unless SetAnswerer
 * installs another. MessageBoxA, AskDialogScript and AskFileChoice each append the question to
 * that list before asking the answerer. DefaultAnswerer picks the first button of a message box,
 * keeps a dialog's default button, cancels file choices and prints each case to stderr. The
 * DialogEvent factories build the steps of a dialog script.
 */
#include "platform/Answerer.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// Built on first use inside State, so there is an answerer before any static code can ask one.
struct AnswererState {
  std::shared_ptr<Answerer> current = std::make_shared<DefaultAnswerer>();
  std::vector<Question> asked;
};

AnswererState& State() {
  static AnswererState state;
  return state;
}

const char* ButtonName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    default: return "?";
  }
}

}  // namespace

// Lists the buttons in the order the box shows them, and the first is the one DefaultAnswerer
// picks. An unknown type gives OK alone, so the list is never empty.
std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
  }
}

int DefaultAnswerer::Answer(const Question& q) {
  // Takes the first button offered, e.g. Yes for MB_YESNOCANCEL, or IDOK when none is offered;
  // only message boxes are printed.
  const int answer = q.buttons.empty() ? IDOK : q.buttons.front();
  if (q.kind == Question::Kind::MessageBox)
    std::fprintf(stderr, "[%s] %s\n  -> %s\n", q.caption.c_str(), q.text.c_str(), ButtonName(answer));
  return answer;
}

// An answerer that does not override these gives no dialog steps and cancels every file choice.
std::vector<DialogEvent> Answerer::DialogScript(const Question&) { return {}; }

FileChoice Answerer::ChooseFiles(const Question&) { return FileChoice::Cancel(); }

std::vector<DialogEvent> DefaultAnswerer::DialogScript(const Question& q) {
  std::fprintf(stderr, "[%s] dialog %s\n  -> default button\n", q.caption.c_str(), q.text.c_str());
  return {};
}

FileChoice DefaultAnswerer::ChooseFiles(const Question& q) {
  std::fprintf(stderr, "[%s] open files (%s)\n  -> Cancel\n", q.caption.c_str(), q.text.c_str());
  return FileChoice::Cancel();
}

DialogEvent DialogEvent::ClickItem(int controlId) {
  DialogEvent e;
  e.kind = Kind::Click;
  e.id = controlId;
  return e;
}

DialogEvent DialogEvent::ClickAt(int px, int py) {
  DialogEvent e;
  e.kind = Kind::Click;
  e.x = px;
  e.y = py;
  return e;
}

DialogEvent DialogEvent::DoubleClickItem(int controlId) {
  // Built on the single-click factory so only the kind differs; a click names either a control id
  // or a point.
  DialogEvent e = ClickItem(controlId);
  e.kind = Kind::DoubleClick;
  return e;
}

DialogEvent DialogEvent::DoubleClickAt(int px, int py) {
  DialogEvent e = ClickAt(px, py);
  e.kind = Kind::DoubleClick;
  return e;
}

DialogEvent DialogEvent::Keys(std::vector<int> pressed) {
  DialogEvent e;
  e.kind = Kind::Keys;
  e.keys = std::move(pressed);
  return e;
}

DialogEvent DialogEvent::CloseWindow() {
  DialogEvent e;
  e.kind = Kind::Close;
  return e;
}

DialogEvent DialogEvent::Post(UINT msg, WPARAM w, LPARAM l) {
  DialogEvent e;
  e.kind = Kind::Message;
  e.message = msg;
  e.wParam = w;
  e.lParam = l;
  return e;
}

DialogEvent DialogEvent::TypeText(int controlId, std::string typed) {
  DialogEvent e;
  e.kind = Kind::SetText;
  e.id = controlId;
  e.text = std::move(typed);
  return e;
}

DialogEvent DialogEvent::Run(std::function<void(HWND)> fn) {
  DialogEvent e;
  e.kind = Kind::Call;
  e.call = std::move(fn);
  return e;
}

std::vector<DialogEvent> AskDialogScript(const Question& question) {
  State().asked.push_back(question);
  // Copying the pointer keeps the answerer alive even if it calls SetAnswerer while it builds its
  // script.
  const std::shared_ptr<Answerer> answerer = State().current;  // held while it answers
  return answerer->DialogScript(question);
}

FileChoice AskFileChoice(const Question& question) {
  State().asked.push_back(question);
  const std::shared_ptr<Answerer> answerer = State().current;
  return answerer->ChooseFiles(question);
}

std::shared_ptr<Answerer> SetAnswerer(std::shared_ptr<Answerer> answerer) {
  auto& s = State();
  auto old = s.current;
  // A null answerer brings back a fresh DefaultAnswerer; the old one is returned so a caller can
  // restore it.
  s.current = answerer ? std::move(answerer) : std::make_shared<DefaultAnswerer>();
  return old;
}

// The reference stays good only until SetAnswerer replaces the answerer.
Answerer& CurrentAnswerer() { return *State().current; }

// The log keeps growing with each question until ClearAskedQuestions empties it.
const std::vector<Question>& AskedQuestions() { return State().asked; }
void ClearAskedQuestions() { State().asked.clear(); }

}  // namespace platform

// Logs the box as a question, then asks the current answerer. A null caption shows as "Error" and
// a null text as empty.
int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  platform::Question q;
  q.kind = platform::Question::Kind::MessageBox;
  q.caption = caption ? caption : "Error";
  q.text = text ? text : "";
  q.style = type;
  q.buttons = platform::MessageBoxButtons(type);
  platform::State().asked.push_back(q);
  const int answer = platform::CurrentAnswerer().Answer(q);
  // An answer the box does not offer counts as its default button.
  if (std::find(q.buttons.begin(), q.buttons.end(), answer) == q.buttons.end()) return q.buttons.front();
  return answer;
}
