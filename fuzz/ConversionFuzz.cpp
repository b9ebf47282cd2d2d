// Fuzz target: one whole conversion of the input as a document file, as the batch driver runs it
// for one file: the header check, the read driver (ReadInDesign, which reaches every decoder and
// builder stage, and the end stage with every text-box fix on), the finishing step, into the
// stand-in host with its document model (built as conversion_fuzz with the host-9 build and as
// conversion_fuzz8 with the host-8 build, each in a stand-in host of its version). The file
// stays in memory (the context's memory image). The conversion's error report is then split as
// the command line splits it (tools/vornhost/Report.h): every entry the plug-in added must come
// out as one entry naming the document, and reading its warnings must not fail, so that a name
// from the file that breaks the split is a finding. Afterwards everything is freed and the host's
// documents, windows, pictures, journal, error list, counters, log and temporary pictures are
// emptied, so that nothing piles up from one input to the next: memory that grows is the
// input's doing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ReadDriver.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/FinishConversion.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Win/BatchDriver.h"
#include "Win/Prefs.h"
#include "platform/Answerer.h"
#include "platform/Dialogs.h"
#include "support/BoundHost.h"
#include "tools/vornhost/Report.h"

namespace {

// The document's name is not ASCII, so that the name's conversions for reports and the host are run.
constexpr std::u16string_view kDocumentPath = u"C:\\Fuzz\\Caf\u00e9 \u65e5\u672c.indd";
// The same document as the report names it (the header's path and the file name, without the extension).
const vornhost::ReportName kReportName{"C:\\Fuzz\\Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC",
                                       "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"};

// Answers every question with its default button and keeps nothing.
class QuietAnswerer : public platform::Answerer {
 public:
  int Answer(const platform::Question& q) override { return q.buttons.empty() ? IDOK : q.buttons.front(); }
};

// What lives for the whole run: a log folder and a temporary folder of its own (ALLUSERSPROFILE
// and TMPDIR in a temporary folder) and the stand-in host with the plug-in's function groups
// bound.
class Session {
 public:
  explicit Session(const std::filesystem::path& profile)
      : logs_(profile / "Corvenal" / "Plugins" / "Logs"), temp_(profile / "Temp") {
    ::setenv("ALLUSERSPROFILE", profile.c_str(), 1);
    std::filesystem::create_directories(logs_);
    platform::SetAnswerer(std::make_shared<QuietAnswerer>());
    host_ = std::make_unique<vorn::test::BoundHost>();
    // Every fix on: the end stage grows the text boxes of each converted document.
    vorn::ConversionOptions.fixTextBoxes = 1;
    vorn::ConversionOptions.fixLinkedBoxes = 1;
    vorn::ConversionOptions.autoAdjustTables = 1;
    // After the host's own folder is made: the conversions' temporary folder holds only theirs.
    std::filesystem::create_directories(temp_);
    ::setenv("TMPDIR", temp_.c_str(), 1);
  }

  // Empties what one conversion leaves in the host and the plug-in's globals.
  void EndConversion() {
    vorn::CloseProgress();
    hostsim::DocumentModel& documents = host_->host().documents();
    while (!documents.documents().empty()) documents.CloseDocument(documents.documents().back()->ref);
    documents = hostsim::DocumentModel{};  // document ids and references start again
    platform::ResetWindows();
    host_->host().ClearJournal();
    platform::ClearAskedQuestions();
    vorn::ClearErrorList();
    vorn::ResetCounters();
    vorn::ResetLoggerState();
    host_->host().pictures() = hostsim::PictureModel{};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(logs_, ec))
      std::filesystem::remove(entry, ec);
    // The batch's temporary pictures go with their folder; nothing may be left, anywhere else
    // neither (the folder is the only place they are written).
    vorn::EndPictureTempBatch();
    if (!std::filesystem::is_empty(temp_, ec)) std::abort();
  }

 private:
  std::filesystem::path logs_;
  std::filesystem::path temp_;
  std::unique_ptr<vorn::test::BoundHost> host_;
};

Session& TheSession() {
  static const vorn::test::TempDir profile;  // removed at exit
  // Never destroyed: the platform's state may go first at exit.
  static Session* session = new Session(profile.path());
  return *session;
}

void ConvertOneDocument(vorn::ConversionContext* ctx, const uint8_t* data, size_t size) {
  vorn::CurrentConversionContext = ctx;
  TextRecSet(&ctx->fileRecord.name, kDocumentPath.data(), int32_t(kDocumentPath.size()), 0);
  ctx->closeAfterLoad = 1;
  if (vorn::AttachDocImage(*ctx, {data, size}) && vorn::IsSupportedInDesignFile(ctx)) {
    vorn::ResetCounters();
    vorn::ReadInDesign(ctx, 1);
    vorn::FinishConversion(ctx, ctx->abortFlag != 0);
  }
  vorn::CloseDocFile(*ctx);
  vorn::CurrentConversionContext = nullptr;
  vorn::FreeDocumentModel(ctx);
}

// Splits the conversion's report as the command line splits the alert's text; a report that does
// not come out as the plug-in's entries, each naming the document, is a finding.
void SplitReportAsTheCommandLineDoes() {
  if (vorn::ErrorCount() == 0) return;
  const std::string alert =
      vorn::ErrorListText() + "\n\nTotal Errors = " + std::to_string(vorn::ErrorCount());
  const vornhost::SplitReport split = vornhost::SplitErrorReport(alert, {kReportName});
  if (!split.problem.empty() || split.entries.size() != size_t(vorn::ErrorCount())) std::abort();
  for (const vornhost::ReportEntry& e : split.entries)
    if (e.document != kReportName.full) std::abort();
  vornhost::WarningsOfFile(split.entries, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session& session = TheSession();
  {
    auto ctx = std::make_unique<vorn::ConversionContext>();
    ConvertOneDocument(ctx.get(), data, size);
  }
  SplitReportAsTheCommandLineDoes();
  session.EndConversion();
  return 0;
}
