// Everything that would wait for a person on Windows (message boxes, dialogs, the file-open
// dialog) is answered by one replaceable answerer. Tests install a scripted one; the
// command-line host answers from its options.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Windows.h"

// Message box styles and answers, with the system's values.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Shows a message box and answers the button chosen (IDOK, IDYES, ...).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace platform {

// A question put to the person at the machine.
struct Question {
  enum class Kind { MessageBox, Dialog, FileOpen };
  Kind kind = Kind::MessageBox;
  std::string caption;
  std::string text;
  UINT style = 0;           // message boxes: MB_* bits
  std::vector<int> buttons; // the answers the question accepts, default first
  // Dialogs: `caption` is the window's title, `text` the template's name. The file-open
  // dialog: `caption` is its title, `text` its filter (description and pattern pairs joined
  // by '|'), `multiple` whether several files may be chosen.
  HWND window = 0;          // the dialog's window, while the question is asked
  bool multiple = false;
};

// One thing a person does to a dialog. Make them with the functions below.
struct DialogEvent {
  enum class Kind {
    Click,        // a left click on control `id`, or at (x, y) of the dialog's client area (id 0)
    DoubleClick,  // the same, twice quickly
    Keys,         // presses `keys` in order, then lets them go in reverse order
    Close,        // the window's Close command (WM_SYSCOMMAND SC_CLOSE)
    Message,      // posts `message` with `wParam` and `lParam` to the dialog
    SetText,      // types `text` into control `id` (an edit field), replacing what it held
    Call,         // runs `call` with the dialog's window (to look at the dialog while it runs)
  };
  Kind kind = Kind::Close;
  int id = 0;
  int x = 0;
  int y = 0;
  std::vector<int> keys;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string text;
  std::function<void(HWND)> call;

  static DialogEvent ClickItem(int controlId);
  static DialogEvent ClickAt(int x, int y);
  static DialogEvent DoubleClickItem(int controlId);
  static DialogEvent DoubleClickAt(int x, int y);
  static DialogEvent Keys(std::vector<int> keys);
  static DialogEvent CloseWindow();
  static DialogEvent Post(UINT message, WPARAM wParam, LPARAM lParam);
  static DialogEvent TypeText(int controlId, std::string text);
  static DialogEvent Run(std::function<void(HWND)> call);
};

// A person's answer to the file-open dialog.
struct FileChoice {
  enum class Outcome { Cancel, Files, Failure };
  Outcome outcome = Outcome::Cancel;
  // Full paths of the chosen files (Windows-style or native), all in one folder.
  std::vector<std::string> paths;

  static FileChoice Cancel() { return {}; }
  static FileChoice Files(std::vector<std::string> paths) { return {Outcome::Files, std::move(paths)}; }
  // The dialog itself fails (CommDlgExtendedError CDERR_DIALOGFAILURE).
  static FileChoice Failure() { return {Outcome::Failure, {}}; }
};

// The buttons a message box style offers, default first.
std::vector<int> MessageBoxButtons(UINT type);

class Answerer {
 public:
  virtual ~Answerer() = default;
  // Answers one of question.buttons.
  virtual int Answer(const Question& question) = 0;
  // A modal dialog is up (question.kind Dialog): the events to post to it, in order. When the
  // events are spent and the dialog is still open, the system presses Enter, then closes the
  // window; a dialog that stays open even then is destroyed and its run answers -1.
  virtual std::vector<DialogEvent> DialogScript(const Question& question);
  // The file-open dialog is up (question.kind FileOpen): the files chosen. By default the
  // dialog is cancelled.
  virtual FileChoice ChooseFiles(const Question& question);
};

// Answers every question with its default (first) button and writes it to standard error, as
// a person would see it. The answerer in force when nothing else is installed.
class DefaultAnswerer : public Answerer {
 public:
  int Answer(const Question& question) override;
  std::vector<DialogEvent> DialogScript(const Question& question) override;
  FileChoice ChooseFiles(const Question& question) override;
};

// Installs an answerer for the process and answers the one it replaces (null restores the
// default answerer).
std::shared_ptr<Answerer> SetAnswerer(std::shared_ptr<Answerer> answerer);
Answerer& CurrentAnswerer();

// Asks the current answerer for a dialog's events or a file choice, and records the question.
std::vector<DialogEvent> AskDialogScript(const Question& question);
FileChoice AskFileChoice(const Question& question);

// Every question asked so far, for tests and the command-line host's report.
const std::vector<Question>& AskedQuestions();
void ClearAskedQuestions();

}  // namespace platform
