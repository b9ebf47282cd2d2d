// Everything that would wait for a person on Windows (message boxes, dialogs, the file-open
// dialog) is answered by one replaceable answerer. Tests install a scripted one; the
// command-line host answers from its options.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
};

// The buttons a message box style offers, default first.
std::vector<int> MessageBoxButtons(UINT type);

class Answerer {
 public:
  virtual ~Answerer() = default;
  // Answers one of question.buttons.
  virtual int Answer(const Question& question) = 0;
};

// Answers every question with its default (first) button and writes it to standard error, as
// a person would see it. The answerer in force when nothing else is installed.
class DefaultAnswerer : public Answerer {
 public:
  int Answer(const Question& question) override;
};

// Installs an answerer for the process and answers the one it replaces (null restores the
// default answerer).
std::shared_ptr<Answerer> SetAnswerer(std::shared_ptr<Answerer> answerer);
Answerer& CurrentAnswerer();

// Every question asked so far, for tests and the command-line host's report.
const std::vector<Question>& AskedQuestions();
void ClearAskedQuestions();

}  // namespace platform
