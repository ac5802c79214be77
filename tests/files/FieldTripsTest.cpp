// Names and texts of byte strings at random (other programs' fields cut
// inside a double-byte character, lone lead bytes at every place, second
// bytes that are a backslash or a caret, quotes, escapes of the formats,
// tabs and other control bytes, bytes of no character) as layer names,
// group names, texts, the memo and the captions of registered layer states,
// taken through every format and the chain: every layer keeps its lines on
// itself, every name and text comes back as the string door makes it, and
// the save's box counts exactly the layers, groups, texts and memo whose
// strings changed. ezdxf's audit finds no error in the DXF files.
// MORVEK_TRIP_SEED=n runs one seed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "TripDice.h"
#include "WideExchangeDrawing.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkText.h"
#include "files/MvkDxfWriter.h"
#include "files/MvkFieldText.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "files/MvkJwcText.h"
#include "files/MvkNativeFormat.h"
#include "files/MvkSxfWriter.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {
namespace field_trips {

const char* const Pieces[] = {"A", "1", " ", "'", "\\", "^", "%%", "\\U+0041", "\t", "\r\n", "\x01", "\x82\xCD",
                              "\x83\x5C", "\x83\x5E", "\x95\x5C", "\x82", "\xE0", "\x80", "\xFD", "\xB1",
                              "\x85\x40", "*/"};

// A field of another program cut after Size bytes, inside a character or
// not, now and then with a lone lead byte anywhere else.
std::string CutBytes(TTripDice& R, std::size_t Size) {
  std::string S;
  while (S.size() < Size + 4) S += R.Pick(Pieces);
  S.resize(static_cast<std::size_t>(R.Below(static_cast<int>(Size) + 1)));
  if (R.Chance(30)) S.insert(static_cast<std::size_t>(R.Below(static_cast<int>(S.size()) + 1)), 1, '\x83');
  return S;
}

// Three groups of three layers, each layer with its own number of lines and
// a text; names, texts, memo and captions of byte strings.
std::unique_ptr<TMvkWorkData> ByteStringDrawing(uint32_t Seed) {
  TTripDice R(Seed);
  auto Doc = NewDrawing("bytes.mvk", "/tmp/bytes.mvk");
  for (int k = 0; k < 3; ++k) {
    const auto G = static_cast<uint8_t>(5 * k + R.Below(5));
    // A group name of another program may be longer than the field.
    Doc->GroupNames[G] = CutBytes(R, R.Chance(20) ? 20 : GroupNameFieldBytes);
    for (int j = 0; j < 3; ++j) {
      const auto L = static_cast<uint8_t>(5 * j + R.Below(5));
      Doc->LayerNames[G][L] = CutBytes(R, LayerNameFieldBytes);
      for (int n = 0; n <= L % 4; ++n) {
        const TFPoint A{10.0f + 20 * L, 10.0f + 15 * G + 3 * n};
        Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(A, 0, TFPoint{A.X + 12, A.Y}, 1, 1, 0, L, G));
      }
      const TFPoint At{10.0f + 20 * L, 200.0f + 5 * G};
      auto T = std::make_unique<TMvkText>(At, 0, 3, CutBytes(R, 24), 0.0f, At, 0, L, G);
      T->Color = Doc->CharSets[3].Color;
      T->FitToString(Doc->CharSets[3].Width, Doc->CharSets[3].Spacing);
      Doc->Lists[lkTexts]->InsertData(std::move(T));
    }
  }
  Doc->DrawingMemo = CutBytes(R, MemoFieldBytes);
  for (int i = R.Below(3); i > 0; --i) {
    TLayerPattern& P = Doc->LayerPatterns[static_cast<std::size_t>(i)];
    P.Caption = "P" + CutBytes(R, 20);
    P.GroupStates.fill(static_cast<uint8_t>(R.Below(3)));
    P.LayerStates[static_cast<std::size_t>(R.Below(16))].fill(1);
  }
  return Doc;
}

// The string door of each format's fields.
TTextField FieldOf(const std::string& Ext) {
  if (Ext == "sfc") return TTextField::SfcString;
  if (Ext == "p21") return TTextField::StepString;
  if (Ext == "dxf") return TTextField::DxfValue;
  if (Ext == "jwc") return TTextField::JwcField;
  return TTextField::NativeField;
}

// What a save in Ext leaves of a name in a field of MaxBytes, of a text.
std::string NameAfter(const std::string& Ext, const std::string& Name, std::size_t MaxBytes) {
  return FieldValue(FieldOf(Ext), Name, MaxBytes);
}
std::string TextAfter(const std::string& Ext, const std::string& Text) {
  if (Ext == "dxf") return FieldValue(TTextField::DxfText, Text);
  std::string S = FieldValue(FieldOf(Ext), Text, Ext == "mvk" ? MaxStoredTextBytes : NoFieldLimit);
  // A blank text is none to SXF.
  if ((Ext == "sfc" || Ext == "p21") && S.find_first_not_of(' ') == std::string::npos) return "<left out>";
  return S;
}

// The count of the box's line that begins with Start, 0 when there is none.
int BoxCount(const QString& Box, const char* Start) {
  static const QRegularExpression Count(QStringLiteral("：(\\d+)個$"));
  for (const QString& Line : Box.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (!Line.startsWith(QString::fromUtf8(Start))) continue;
    const auto M = Count.match(Line);
    return M.hasMatch() ? M.captured(1).toInt() : -1;
  }
  return 0;
}

std::string Shown(const std::string& Cp932) { return mvk::Cp932ToUtf8(Cp932); }

// The texts of each bucket "g,l" (one each).
std::map<std::string, std::string> TextsByBucket(const TMvkWorkData& D) {
  std::map<std::string, std::string> Out;
  const TMvkList& Texts = *D.Lists[lkTexts];
  for (int i = 0; i < Texts.Count(); ++i) {
    const auto& T = static_cast<const TMvkText&>(*Texts.Item(i));
    Out[std::to_string(T.LayerGroup) + "," + std::to_string(T.Layer)] = T.Text;
  }
  return Out;
}

// One save in Ext and the read of it: the drawing read back; Box the save's lines.
std::unique_ptr<TMvkWorkData> Leg(TMvkWorkData& Doc, const QString& Path, QString& Box) {
  const TDrawingFormat* Format = FindDrawingFormat(Path);
  EXPECT_TRUE(Format) << Path.toStdString();
  Box = Format && Format->Losses ? Format->Losses(Doc).join(QLatin1Char('\n')) : QString();
  auto Back = TripTarget(Doc);
  TMvkFileCtrl Ctrl;
  EXPECT_TRUE(Ctrl.WriteFile(Path, true, Doc)) << Path.toStdString();
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, *Back)) << Path.toStdString();
  return Back;
}

// Through one format: every layer keeps its lines and comes back with its
// name as the format's field makes it; the box counts what changed.
// Returns the names and texts changed.
int CheckLeg(const std::string& Ext, const TMvkWorkData& Before, const TMvkWorkData& After, const QString& Box) {
  int Layers = 0, Groups = 0;
  for (int g = 0; g < 16; ++g) {
    const std::string Group = NameAfter(Ext, Before.GroupNames[g], GroupNameFieldBytes);
    EXPECT_EQ(Shown(After.GroupNames[g]), Shown(Group)) << "group " << g;
    Groups += After.GroupNames[g] != Before.GroupNames[g];
    for (int l = 0; l < 16; ++l) {
      EXPECT_EQ(After.Lists[lkLines]->LayerCount(g, l), Before.Lists[lkLines]->LayerCount(g, l)) << g << "," << l;
      if (Before.LayerNames[g][l].empty() && !Before.LayerHasData(g, l)) continue;
      const std::string Layer = NameAfter(Ext, Before.LayerNames[g][l], LayerNameFieldBytes);
      EXPECT_EQ(Shown(After.LayerNames[g][l]), Shown(Layer)) << "layer " << g << "," << l;
      Layers += After.LayerNames[g][l] != Before.LayerNames[g][l];
    }
  }
  EXPECT_EQ(BoxCount(Box, "レイヤ名に含まれる"), Layers) << Box.toStdString();
  EXPECT_EQ(BoxCount(Box, "グループ名に含まれる"), Groups) << Box.toStdString();
  int Texts = 0, Left = 0;
  const auto Back = TextsByBucket(After);
  for (const auto& [Bucket, Text] : TextsByBucket(Before)) {
    const std::string Expected = TextAfter(Ext, Text);
    const auto It = Back.find(Bucket);
    if (Expected == "<left out>") {
      EXPECT_EQ(It, Back.end()) << Bucket;
      ++Left;
      continue;
    }
    if (It == Back.end()) {
      ADD_FAILURE() << "text gone from " << Bucket;
      continue;
    }
    EXPECT_EQ(Shown(It->second), Shown(Expected)) << Bucket;
    Texts += It->second != Text;
  }
  EXPECT_EQ(BoxCount(Box, "文字・寸法値・測量点の文字列に含まれる"), Texts) << Box.toStdString();
  EXPECT_EQ(BoxCount(Box, "空白だけの文字"), Left) << Box.toStdString();
  if (Ext == "sfc" || Ext == "p21") {
    EXPECT_EQ(BoxCount(Box, "図面のメモ（保存されません）"), Before.DrawingMemo.empty() ? 0 : 1);
  } else {
    const std::string Memo =
        Ext == "jwc" ? JwcMemoOf(Before.DrawingMemo) : NameAfter(Ext, Before.DrawingMemo, MemoFieldBytes);
    EXPECT_EQ(Shown(After.DrawingMemo), Shown(Memo));
    EXPECT_EQ(BoxCount(Box, "図面のメモに含まれる"), After.DrawingMemo != Before.DrawingMemo ? 1 : 0) << Box.toStdString();
  }
  // The layer-state patterns: kept with their captions where the format has
  // room for them, else named.
  int Registered = 0, Captions = 0;
  for (std::size_t i = 0, k = 0; i < Before.LayerPatterns.size(); ++i) {
    const TLayerPattern& P = Before.LayerPatterns[i];
    if (P.Caption.empty()) continue;
    ++Registered;
    if (Ext != "dxf" && Ext != "mvk") continue;
    const TLayerPattern& Q = After.LayerPatterns[k++];
    EXPECT_EQ(Shown(Q.Caption),
              Shown(NameAfter(Ext, P.Caption, Ext == "dxf" ? DxfCaptionBytes : MaxStoredTextBytes)));
    EXPECT_EQ(Q.GroupStates, P.GroupStates);
    EXPECT_EQ(Q.LayerStates, P.LayerStates);
    Captions += Q.Caption != P.Caption;
  }
  const bool Kept = Ext == "dxf" || Ext == "mvk";
  EXPECT_EQ(BoxCount(Box, "登録されたレイヤ状態（保存されません）"), Kept ? 0 : Registered) << Box.toStdString();
  EXPECT_EQ(BoxCount(Box, "登録されたレイヤ状態の名前に含まれる"), Kept ? Captions : 0) << Box.toStdString();
  return Layers + Groups + Texts;
}

std::vector<uint32_t> Seeds() {
  if (const char* One = std::getenv("MORVEK_TRIP_SEED")) return {static_cast<uint32_t>(std::strtoul(One, nullptr, 10))};
  std::vector<uint32_t> All;
  for (uint32_t Seed = 1; Seed <= 30; ++Seed) All.push_back(Seed);
  return All;
}

// Each format alone and the chain through all of them.
void CheckRoute(const std::vector<std::string>& Route, const QTemporaryDir& Dir, QStringList* DxfFiles = nullptr) {
  RegisterToolFormats();
  mvk::TScopedScriptedUi Ui;
  int Changed = 0;
  for (const uint32_t Seed : Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(Seed) + " (MORVEK_TRIP_SEED=" + std::to_string(Seed) + ")");
    const auto Original = ByteStringDrawing(Seed);
    std::unique_ptr<TMvkWorkData> Back;
    TMvkWorkData* From = Original.get();
    for (const std::string& Ext : Route) {
      SCOPED_TRACE("through ." + Ext);
      const QString Path = Dir.filePath(QStringLiteral("bytes%1.%2").arg(Seed).arg(QString::fromStdString(Ext)));
      QString Box;
      auto Next = Leg(*From, Path, Box);
      Changed += CheckLeg(Ext, *From, *Next, Box);
      if (Ext == "dxf" && DxfFiles) *DxfFiles << Path;
      Back = std::move(Next);
      From = Back.get();
    }
  }
  // The drawings hold what the fields change.
  if (Seeds().size() > 1) {
    EXPECT_GT(Changed, 0);
  }
}

TEST(FieldTrips, FeatureCommentFile) { CheckRoute({"sfc"}, QTemporaryDir()); }
TEST(FieldTrips, StepFile) { CheckRoute({"p21"}, QTemporaryDir()); }
TEST(FieldTrips, JwcFile) { CheckRoute({"jwc"}, QTemporaryDir()); }
TEST(FieldTrips, NativeFile) { CheckRoute({"mvk"}, QTemporaryDir()); }
TEST(FieldTrips, ChainThroughEveryFormat) { CheckRoute({"sfc", "dxf", "jwc", "mvk"}, QTemporaryDir()); }

TEST(FieldTrips, DxfFileAndEzdxfAudit) {
  const QTemporaryDir Dir;
  QStringList Files;
  CheckRoute({"dxf"}, Dir, &Files);
  const QString Python = DxfPythonWithEzdxf();
  if (Python.isEmpty() || Files.isEmpty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  QProcess Audit;
  Audit.setProcessChannelMode(QProcess::MergedChannels);
  Audit.start(Python, QStringList{QStringLiteral("-m"), QStringLiteral("ezdxf"), QStringLiteral("audit")} + Files);
  ASSERT_TRUE(Audit.waitForStarted(10000));
  ASSERT_TRUE(Audit.waitForFinished(300000));
  const QString Output = QString::fromUtf8(Audit.readAll());
  EXPECT_EQ(Audit.exitCode(), 0) << Output.toStdString();
  EXPECT_EQ(Output.count(QStringLiteral("No errors found")), Files.size()) << Output.toStdString();
}

}  // namespace field_trips
}  // namespace
