// The settings in which the two deliverables differ, one row each with the host-9 and the
// host-8 value, checked by what the build in the test program does in a stand-in host of its
// own version: tests/frame (host 9) and tests/host8 (host 8) each run every row.
// Rows that need the plug-in started use StartRow; rows that need a conversion use ConvertRow.
// Include it from one source file of a test program.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/HostTextRecords.h"
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"
#include "Public/HostCalls.h"
#include "Win/Prefs.h"
#include "frame/FrameFixture.h"
#include "hostapi/Functions.h"
#include "hostsim/Boxes.h"
#include "hostsim/Host.h"
#include "hostsim/Stories.h"
#include "layout/FramesDocument.h"
#include "stories/StoryTestSupport.h"
#include "support/IndesignFixture.h"

namespace vorn::test {

constexpr bool kHost8Build = kBuildHostVersion == 8;

// The value of a row for the build under test.
template <typename T>
T ForBuild(T host9, T host8) {
  return kHost8Build ? host8 : host9;
}

// ---- Rows checked with the plug-in started in a stand-in host ----

class StartRowTest;
struct StartRow {
  const char* setting;
  std::function<void(StartRowTest&)> check;
};

class StartRowTest : public FrameTest, public ::testing::WithParamInterface<StartRow> {
 public:
  using FrameTest::answers_;
  using FrameTest::dir_;
  using FrameTest::host_;
  using FrameTest::LogsFolder;
  using FrameTest::LogText;
  using FrameTest::Start;
  using FrameTest::StartWithMenus;
  using FrameTest::TouchMarker;

  // The journal entries of a host call, with their notes.
  std::vector<std::string> Notes(const std::string& name) const {
    std::vector<std::string> notes;
    for (const hostsim::JournalEntry& e : host_.journal())
      if (e.name == name) notes.push_back(e.note);
    return notes;
  }
  // The stub group requests: the note's four-character code of each.
  std::vector<std::string> StubRequestCodes() const {
    std::vector<std::string> codes;
    for (const std::string& n : Notes("RequestFuncGroup"))
      if (n.find(", count 0") == std::string::npos) codes.push_back(n.substr(0, 4));
    return codes;
  }
  // A file of the batch in the test's folder.
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = dir_.path() / "docs" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }
};

// The function of an XFUb entry on host 9, as the text code calls it.
template <typename F>
void ExpectFontEntry(int host9, int host8) {
  EXPECT_EQ(F::host9Entry, host9);
  EXPECT_EQ(EntryOf<F>(), ForBuild(host9, host8)) << F::name;
  EXPECT_EQ(RequestList(F::group)[size_t(EntryOf<F>())], F::number) << F::name;
}

inline const StartRow kStartRows[] = {
    {"DeliverableName",
     [](StartRowTest& t) {
       const std::string name = ForBuild("Vorn9v6", "Vorn8v6");
       EXPECT_EQ(std::string(kModuleName), name);
       hostsim::Host other(kBuildHostVersion);
       std::string error;
       EXPECT_TRUE(other.LoadModule((ModuleDir() / (name + ".so")).string(), &error)) << error;
       (void)t;
     }},
    {"ApiValueAtRegistration",
     [](StartRowTest& t) {
       ASSERT_EQ(t.Start(), 0);
       EXPECT_EQ(t.host_.registeredApiVersion(), ForBuild(0x40E90014u, 0x40C60014u));
     }},
    {"LayerXTensionCodeLookUpId",
     [](StartRowTest& t) {
       ASSERT_EQ(t.Start(), 0);
       const auto codes = t.Notes("LookupXTensionCode");
       ASSERT_FALSE(codes.empty());
       EXPECT_EQ(codes.front(), ForBuild("0x49594C51", "0x00594C51"));
       EXPECT_NE(GroupVariable(hostapi::Group::LayerXT), nullptr);
     }},
    {"FunctionGroupsRequested",
     [](StartRowTest& t) {
       ASSERT_EQ(t.Start(), 0);
       const auto codes = t.StubRequestCodes();
       ASSERT_EQ(codes.size(), ForBuild(121u, 120u));
       // Revision characters: 'b' to 'n' on host 9, each 0x3C lower on host 8.
       for (size_t i = 0; i < codes.size(); ++i) {
         const char rev = hostapi::kStubGroups[i].name[3];
         EXPECT_EQ(codes[i][3], ForBuild(rev, char(rev - 0x3C))) << codes[i];
         EXPECT_EQ(codes[i].substr(0, 3), std::string(hostapi::kStubGroups[i].name, 3));
       }
       EXPECT_EQ(codes.front(), ForBuild("XNDb", "XND&"));
       EXPECT_EQ(codes.back(), ForBuild("XQDb", "XQE&"));
       // The LG bundle binds with revision 2 on host 9 and 1 on host 8 (the host knows only its own).
       EXPECT_NE(t.host_.TableFor(hostapi::Group::LGA), nullptr);
       EXPECT_NE(t.host_.TableFor(hostapi::Group::LGL), nullptr);
       EXPECT_EQ(hostapi::GroupCode(hostapi::Group::LGA, kBuildHostVersion) & 0xFF, ForBuild(2u, 1u));
       EXPECT_EQ(kGroupErrorListSize, ForBuild(126, 125));
     }},
    {"RequestListsOfTheGroups",
     [](StartRowTest& t) {
       ASSERT_EQ(t.Start(), 0);
       struct Count {
         hostapi::Group g;
         size_t host9, host8;
       };
       for (const Count& c : {Count{hostapi::Group::XPG, 328, 315}, Count{hostapi::Group::XAT, 101, 78},
                              Count{hostapi::Group::XFU, 90, 85}, Count{hostapi::Group::XBY, 67, 67}}) {
         ASSERT_NE(t.host_.TableFor(c.g), nullptr);
         EXPECT_EQ(t.host_.TableFor(c.g)->size() - 1, ForBuild(c.host9, c.host8)) << hostapi::GroupName(c.g);
       }
       // Later entries move down: the style-sheet get (host-9 XPGi 263) is the same function.
       EXPECT_EQ(t.host_.TableFor(hostapi::Group::XQD) != nullptr, !kHost8Build);
     }},
    {"HostVersionBelowWhichStartUpWarns",
     [](StartRowTest& t) {
       t.host_.SetVersionWord(ForBuild<uint16_t>(0x0915, 0x0815));
       t.host_.RefuseGroup(hostapi::Group::XQE, -7);  // not essential: the user is asked
       t.answers_.Push(IDYES);
       ASSERT_EQ(t.Start(), 0);
       ASSERT_EQ(t.answers_.questions().size(), 1u);
       const std::string& q = t.answers_.questions()[0].text;
       EXPECT_NE(q.find(ForBuild("Your QuarkXPress version is v9.15. Unfortunately, it may be incompatible with "
                                 "the Vorn9v6 XTension.",
                                 "Your QuarkXPress version is v8.15. Unfortunately, it may be incompatible with "
                                 "the Vorn8v6 XTension.")),
                 std::string::npos)
           << q;
       EXPECT_NE(q.find(ForBuild("upgrade to at least QuarkXPress v9.16.", "upgrade to at least QuarkXPress v8.16.")),
                 std::string::npos);
     }},
    {"HostVersionFromWhichStartUpNamesTheLibraries",
     [](StartRowTest& t) {
       t.host_.SetVersionWord(ForBuild<uint16_t>(0x0916, 0x0816));
       t.host_.RefuseGroup(hostapi::Group::XQE, -7);
       t.answers_.Push(IDYES);
       ASSERT_EQ(t.Start(), 0);
       ASSERT_EQ(t.answers_.questions().size(), 1u);
       EXPECT_NE(t.answers_.questions()[0].text.find("BUILT-IN XTension libraries"), std::string::npos);
     }},
    {"HostCommandsAfterABatch",
     [](StartRowTest& t) {
       t.StartWithMenus();
       ClearErrorList();
       t.host_.app().dialogDriver = [](const hostsim::PluginDialogView&) { return hostsim::DialogAction::Cancel(); };
       FixtureDoc doc;  // passes the header check; the cancelled options end the batch
       doc.Add(5, 0x300);
       const std::string good = t.WriteFile("b.indd", WriteFixture(doc).bytes);
       t.answers_.PushFiles(platform::FileChoice::Files({good}));
       ASSERT_TRUE(t.host_.ChooseMenuItem(u"Convert InDesign\u00ae Document"));
       EXPECT_EQ(t.host_.app().commands, (std::vector<int32_t>{3110, ForBuild(3114, 3113)}));
       EXPECT_TRUE(t.host_.app().paletteVisible(1));  // the host's own command shows it again
     }},
    {"PreferencesFileName",
     [](StartRowTest& t) {
       ASSERT_EQ(t.Start(), 0);
       t.host_.Fire(hostapi::kCbQuit, nullptr);
       EXPECT_TRUE(std::filesystem::exists(t.dir_.path() / "Preferences" / ForBuild("Vorn9.prefs", "Vorn8.prefs")));
       EXPECT_FALSE(std::filesystem::exists(t.dir_.path() / "Preferences" / ForBuild("Vorn8.prefs", "Vorn9.prefs")));
     }},
    {"LogMiniDumpAndTextsNamingTheDeliverable",
     [](StartRowTest& t) {
       t.host_.RefuseGroup(hostapi::Group::XQE, -7);
       t.answers_.Push(IDNO);
       EXPECT_EQ(t.Start(), hostapi::kInitRefused);
       EXPECT_TRUE(std::filesystem::exists(t.LogsFolder() / ForBuild("Vorn9v6.log", "Vorn8v6.log")));
       EXPECT_EQ(t.host_.startupErrorText(), ForBuild(u"See Corvenal-Vorn9v6.log\nin your user folder for details.",
                                                       u"See Corvenal-Vorn8v6.log\nin your user folder for details."));
       EXPECT_NE(t.answers_.questions()[0].text.find(ForBuild("See Vorn9v6.log", "See Vorn8v6.log")),
                 std::string::npos);
       t.TouchMarker("kvDump");
       WriteMiniDumpIfRequested(true);
       EXPECT_TRUE(std::filesystem::exists(t.LogsFolder() / ForBuild("MiniDump-Vorn9v6.mdmp", "MiniDump-Vorn8v6.mdmp")));
       ASSERT_EQ(t.answers_.questions().size(), 2u);
       EXPECT_EQ(t.answers_.questions()[1].caption, ForBuild("Vorn9v6- MiniDump Created", "Vorn8v6- MiniDump Created"));
     }},
    {"FontEntriesOfTheTextCode",
     [](StartRowTest&) {
       ExpectFontEntry<hostapi::fn::XTFindFont>(74, 70);
       ExpectFontEntry<hostapi::fn::XTAddFontToList>(76, 72);
       ExpectFontEntry<hostapi::fn::XTGetFontFace>(56, 52);
     }},
};

// ---- Rows checked with a conversion ----

class ConvertRowTest;
struct ConvertRow {
  const char* setting;
  std::function<void(ConvertRowTest&)> check;
};

class ConvertRowTest : public StoryTest, public ::testing::WithParamInterface<ConvertRow> {
 public:
  using StoryTest::Convert;
  using StoryTest::host_;
  using StoryTest::log;
  using StoryTest::ReadInto;

  nlohmann::json SavedDocument() {
    auto& docs = host_->host().documents();
    return docs.DocumentJson(*docs.documents().back());
  }
  // The codes of the paragraph attributes the text code sent.
  std::vector<int32_t> ParagraphCodesSent() const {
    std::vector<int32_t> codes;
    for (const hostsim::JournalEntry& e : host_->host().journal())
      if (e.name == "XTSetParaAttribute" && e.note.rfind("code ", 0) == 0) codes.push_back(std::stoi(e.note.substr(5)));
    return codes;
  }
};

// A document with a numbered paragraph style used by a story of two paragraphs.
struct NumberedDoc {
  NumberedDoc() : doc(kDocumentKinds[0]) {
    numbered = doc.doc.AddStyle(true, {"Steps", 0, 0, {Int32Value(107521, 2), Int32Value(107527, 1)}});
    story = doc.stories.Add({{{Text(u"First\rSecond\r")}},
                             {{{13, numbered, {}}}},
                             {{{13, doc.noCharacterStyle, {}}}},
                             {},
                             {}});
  }
  StoryDoc doc;
  int32_t numbered = 0;
  int32_t story = 0;
};

inline bool SavesNumbering(const nlohmann::json& j) {
  if (j.is_object()) {
    for (const auto& [k, v] : j.items())
      if (k == "numbering" && v.is_object()) return true;
      else if (SavesNumbering(v)) return true;
  } else if (j.is_array()) {
    for (const auto& v : j)
      if (SavesNumbering(v)) return true;
  }
  return false;
}

// Paragraphs of 10, 20 and 5 characters end at 10, 30 and 35: each gets its own leading.
inline void ExpectLeadingOfParagraphRuns(ConvertRowTest& t) {
  StoryDoc doc(kDocumentKinds[0]);
  const int32_t body = doc.doc.AddStyle(true, {"Body", 0, 0, {}});
  const std::u16string text = u"Paragraph\rA second paragraph.\rlast\r";
  const int32_t story = doc.stories.Add({{{Text(text)}},
                                         {{{35, body, {}}}},
                                         {{{10, doc.noCharacterStyle, {DoubleValue(6939, 15)}},
                                           {20, doc.noCharacterStyle, {DoubleValue(6939, 11)}},
                                           {5, doc.noCharacterStyle, {DoubleValue(6939, 13)}}}},
                                         {},
                                         {}});
  const nlohmann::json saved = t.ReadInto(doc, story);
  ASSERT_EQ(saved["paragraphs"].size(), 3u);
  EXPECT_EQ(saved["paragraphs"][0]["attributes"]["leading"], 15.0);
  EXPECT_EQ(saved["paragraphs"][1]["attributes"]["leading"], 11.0);
  EXPECT_EQ(saved["paragraphs"][2]["attributes"]["leading"], 13.0);
}

// The story's paragraph runs as a host that keeps no start in a record's first field gives them:
// only the lengths (the second field) tell where each paragraph ends.
inline int32_t ParagraphRunsWithoutStarts(int32_t story, int32_t* count, hostapi::HostHandle* out) {
  hostsim::Host& host = hostsim::Host::Current();
  const hostsim::HostStory* s = host.stories().ById(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (count == nullptr || out == nullptr) return hostapi::kErrBadParam;
  std::vector<int32_t> fields;
  int32_t n = 0;
  for (int32_t ps = 0, pe = 0; ps < s->length(); ps = pe, ++n) {
    s->ParagraphAt(ps, &ps, &pe);
    fields.push_back(1000 + n);  // not a position of the story
    fields.push_back(pe - ps);
    if (host.hostVersion() != 8) fields.push_back(0);
  }
  std::vector<uint8_t> bytes(fields.size() * sizeof(int32_t));
  if (!bytes.empty()) std::memcpy(bytes.data(), fields.data(), bytes.size());
  *count = n;
  *out = host.boxes().NewHandle(std::move(bytes));
  return 0;
}

// Text of n lines of a box some 200 pt wide at 12 pt, in pieces a text run can hold.
inline TextRunSpec LinesOfText(int n) {
  TextRunSpec run;
  for (int i = 0; i < n; ++i) run.pieces.push_back(Bytes(u"Several words that fill one line. "));
  return run;
}

// The host's box whose story holds the text.
inline int32_t BoxWithText(hostsim::Host& host, const std::u16string& text) {
  for (const hostsim::HostStory* s : host.stories().OfDocument(host.documents().documents().back()->ref))
    if (s->text == text && !s->boxes.empty()) return s->boxes.front();
  return 0;
}

// Restores the conversion options a row changes.
struct OptionsKept {
  OptionsKept() : saved(ConversionOptions) {}
  ~OptionsKept() { ConversionOptions = saved; }
  ConversionOptionsRecord saved;
};

inline const ConvertRow kConvertRows[] = {
    {"RoomOfAChainsFirstBoxWhenGrowing",
     [](ConvertRowTest& t) {
       // A chain of two frames of one line each holding five lines, converted with Fix
       // LinkedBoxes: the first box may grow by its room, 14.4 pt on host 9 and 72 pt on host 8.
       // Widened by 72 pt it holds the text and keeps the width; 14.4 pt helps nothing, so on
       // host 9 the chain keeps its widths.
       OptionsKept options;
       ConversionOptions.fixLinkedBoxes = 1;
       FramesDocument doc;
       const int32_t layer = doc.AddLayer(LayerSpec{});
       const int32_t spread = doc.AddPageSpread();
       const int32_t chained = doc.stories.Add({{{LinesOfText(5)}}, {}, {}, {}, {}});
       const int32_t unlinked = doc.stories.Add({{{LinesOfText(4)}}, {}, {}, {}, {}});
       std::vector<int32_t> items = doc.TextFrames(chained, {{150, 320, 160, 400}, {150, 420, 160, 500}});
       items.push_back(doc.TextFrames(unlinked, {{500, 100, 530, 300}}).front());
       doc.AddItemLayer(spread, layer, items);
       int16_t status = 0;
       t.Convert(doc.Bytes(), &status);
       EXPECT_EQ(status, 0);
       const nlohmann::json boxes = t.SavedDocument()["layouts"][0]["spreads"][0]["boxes"];
       ASSERT_EQ(boxes.size(), 3u);
       EXPECT_NEAR(boxes[0]["bounds"][3].get<double>(), ForBuild(400.0, 472.0), 0.01);
       EXPECT_LE(boxes[0]["bounds"][2].get<double>(), ForBuild(160.0, 232.0)) << "at most its room in height";
       EXPECT_EQ(boxes[2]["bounds"], nlohmann::json({500.0, 100.0, 530.0, 300.0})) << "not grown: unlinked";
     }},

    {"LargeStoryQuestionCaption",
     [](ConvertRowTest& t) {
       StoryDoc doc(kDocumentKinds[0]);
       std::vector<TextRunSpec> runs(21, Text(std::u16string(500, u'\r')));
       runs.push_back(Text(u"\r"));
       const int32_t story = doc.stories.Add({{runs}, {}, {}, {}, {}});
       ScriptedAnswerer answerer;
       answerer.Push(IDNO);
       t.ReadInto(doc, story);
       ASSERT_EQ(answerer.questions().size(), 1u);
       EXPECT_EQ(answerer.questions()[0].caption, ForBuild("Vorn9v6 Text Processing", "Vorn8v6 Text Processing"));
     }},
    {"ParagraphStyleSheetRecord",
     [](ConvertRowTest& t) {
       EXPECT_EQ(sizeof(ParaStyleSheetRecord), ForBuild(476u, 436u));
       NumberedDoc d;
       t.ReadInto(d.doc, d.story);
       const nlohmann::json sheets = t.SavedDocument()["paragraphStyles"];
       bool found = false;
       for (const auto& s : sheets) found = found || s["name"] == "Steps";
       EXPECT_TRUE(found) << "the host read the record of the build's layout";
     }},
    {"ExtStylesStage",
     [](ConvertRowTest& t) {
       NumberedDoc d;
       t.ReadInto(d.doc, d.story);
       EXPECT_EQ(CounterValue("ExtStyles"), ForBuild(1, 0));
       EXPECT_EQ(CounterValue("AddLayers"), 1);
     }},
    {"ParagraphNumbering",
     [](ConvertRowTest& t) {
       NumberedDoc d;
       const nlohmann::json story = t.ReadInto(d.doc, d.story);
       const nlohmann::json saved = t.SavedDocument();
       // Host 9: a numbering style asset in the saved lists, the style sheet and paragraphs in it.
       EXPECT_EQ(SavesNumbering(saved), !kHost8Build);
       EXPECT_EQ(saved.contains("lists") && !saved["lists"].empty(), !kHost8Build);
       if (kHost8Build) {
         EXPECT_EQ(story["text"], "First\rSecond");  // as the reader gives it
       }
     }},
    {"ParagraphListAttributesSentToText",
     [](ConvertRowTest& t) {
       HostLanguageCode = 14;  // a language that sets the paragraph's language flag (code 68)
       StoryDoc doc(kDocumentKinds[0]);
       const int32_t body = doc.doc.AddStyle(true, {"Body", 0, 0, {Int32Value(6941, 1), Int32Value(107521, 2)}});
       const int32_t story = doc.stories.Add(
           {{{Text(u"Text\r")}}, {{{5, body, {}}}}, {{{5, doc.noCharacterStyle, {}}}}, {}, {}});
       t.ReadInto(doc, story);
       const std::vector<int32_t> codes = t.ParagraphCodesSent();
       for (int32_t listCode : {69, 72, 73}) {
         if (kHost8Build) {
           EXPECT_EQ(std::count(codes.begin(), codes.end(), listCode), 0) << listCode;
         }
       }
       EXPECT_EQ(std::count(codes.begin(), codes.end(), 68) > 0, !kHost8Build);
     }},
    {"ParagraphRunRecords", [](ConvertRowTest& t) { ExpectLeadingOfParagraphRuns(t); }},
    {"ParagraphRunRecordsWithoutStarts",
     [](ConvertRowTest& t) {
       t.host_->host().Implement<hostapi::fn::XTGetParagraphRuns>(&ParagraphRunsWithoutStarts);
       ExpectLeadingOfParagraphRuns(t);
     }},
};

TEST_P(StartRowTest, HoldsInThisBuild) { GetParam().check(*this); }
INSTANTIATE_TEST_SUITE_P(Settings, StartRowTest, ::testing::ValuesIn(kStartRows),
                         [](const ::testing::TestParamInfo<StartRow>& p) { return std::string(p.param.setting); });

TEST_P(ConvertRowTest, HoldsInThisBuild) { GetParam().check(*this); }
INSTANTIATE_TEST_SUITE_P(Settings, ConvertRowTest, ::testing::ValuesIn(kConvertRows),
                         [](const ::testing::TestParamInfo<ConvertRow>& p) { return std::string(p.param.setting); });

}  // namespace vorn::test
