// Trips through DXF and Jw_cad files. Three trips: a drawing of one feature each
// (every dimension kind, texts on base points 1..9, underlined, filled and
// spaced texts, line types 1..10, an ellipse, a group at 1:5000 beside one
// at 1:1) is written and read back three times, and every difference
// between its dump before the first trip and after the last is named by
// the question asked before saving (the format's loss lines, which
// mvkdump --write prints too). And drawings made at random over many
// seeds: each difference after a trip named, a second trip changing
// nothing more.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "tests/files/ExchangeTrips.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "platform/Cp932.h"
#include "tests/support/CNumbers.h"
#include "tests/support/ScriptedUi.h"
#include "tools/mvkdump/MvkDump.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {
namespace dxf_jwc_trips {

// The settings every drawing of the test starts from, the read ones too
// (as a new window's drawing): A3, group 0 the write group at 1:1.
void Settle(TMvkWorkData& D) {
  D.PaperSizeIndex = 3;
  D.GroupScales.fill(100);
  ShowGroupsAndLayersOfStatelessDrawing(D);
  for (std::size_t k = 1; k < D.CharSets.size(); ++k) {
    D.CharSets[k].Height = static_cast<int16_t>(20 + 5 * k);
    D.CharSets[k].Width = static_cast<int16_t>(20 + 5 * k);
  }
}

std::unique_ptr<TMvkWorkData> NewDrawing(const char* Name) {
  auto D = std::make_unique<TMvkWorkData>(Name, Name);
  Settle(*D);
  return D;
}

std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B, uint8_t LineType = 1, uint8_t Pen = 2) {
  return std::make_unique<TMvkLine>(A, 0, B, LineType, Pen, 0, 1, 0);
}

// A text of Kind in the kind's pen, as the text command makes it.
std::unique_ptr<TMvkText> Text(const TMvkWorkData& D, const char* S, TFPoint At, uint8_t Kind = 3) {
  auto T = std::make_unique<TMvkText>(At, 0, Kind, mvk::Utf8ToCp932(S), 0.0f, TFPoint{At.X + 10, At.Y}, 0, 2, 0);
  T->Color = D.CharSets[Kind].Color;
  return T;
}

// A dimension of Kind with every part: an arc-based one (angle, arc
// length) has arcs for its dimension line.
void Dimension(TMvkWorkData& D, uint8_t Kind) {
  auto S = std::make_unique<TMvkSize>(TFPoint{20, 20}, 0, 0, Kind, TFPoint{80, 20}, 7, 0, 3, 0);
  S->ExtLine1 = Line({20, 20}, {20, 30}, 1, 7);
  S->ExtLine2 = Line({80, 20}, {80, 30}, 1, 7);
  if (Kind >= 6) {
    S->DimLine1 = std::make_unique<TMvkArc>(TFPoint{50, 0}, 0, 0.0f, 2.0f, 1.0f, 1.0f, 36.0f, 1, 7, 0, 3, 0);
  } else {
    S->DimLine1 = Line({20, 28}, {80, 28}, 1, 7);
  }
  S->Mark1 = std::make_unique<TMvkArrow>(TFPoint{20, 28}, 0.0f, 0.26f, 2.5f, 7, 0, 3, 0);
  S->Mark2 = std::make_unique<TMvkDot>(TFPoint{80, 28}, 0, 7, 0, 3, 0);
  S->Label = Text(D, "60", {45, 29}, 11);
  D.Lists[lkSizes]->InsertData(std::move(S));
}

// One feature of the drawing, and the words of the loss line that must
// name it when a format changes it ("" : the format keeps it).
struct TFeature {
  std::string Name;
  std::function<void(TMvkWorkData&)> Make;
  const char* Dxf;
  const char* Jwc;
};

std::vector<TFeature> Features() {
  std::vector<TFeature> F;
  for (uint8_t Kind = 0; Kind <= 7; ++Kind) {
    F.push_back({"dimension kind " + std::to_string(Kind), [Kind](TMvkWorkData& D) { Dimension(D, Kind); },
                 "寸法", "寸法"});
  }
  for (uint8_t Anchor = 1; Anchor <= 9; ++Anchor) {
    F.push_back({"text on base point " + std::to_string(Anchor),
                 [Anchor](TMvkWorkData& D) {
                   auto T = Text(D, "AB", {100, 100});
                   T->FitToString(D.CharSets[3].Width, D.CharSets[3].Spacing);
                   T->SetAnchor(Anchor, D.CharSets[3].Width, D.CharSets[3].Spacing, D.CharSets[3].Height);
                   D.Lists[lkTexts]->InsertData(std::move(T));
                 },
                 "", Anchor == 1 ? "" : "文字の基点"});
  }
  const auto Styled = [](const char* Name, std::function<void(TMvkText&)> Change, const char* Dxf,
                          const char* Jwc) {
    return TFeature{Name,
                    [Change](TMvkWorkData& D) {
                      auto T = Text(D, "文字", {50, 150});
                      Change(*T);
                      D.Lists[lkTexts]->InsertData(std::move(T));
                    },
                    Dxf, Jwc};
  };
  F.push_back(Styled("underlined text", [](TMvkText& T) { T.SetFontStyle(4); }, "", "文字の太字"));
  F.push_back(Styled("filled text", [](TMvkText& T) { T.FillBack = 1; }, "", "文字の太字"));
  F.push_back(Styled("spaced one-point text",
                     [](TMvkText& T) {
                       T.SetTextKind(0);
                       T.SetAttr(2, 50);
                       T.SetAttr(3, 45);
                       T.SetAttr(4, 25);
                       T.SetFontName("MS Gothic");
                       T.FitToString(45, 25);
                     },
                     "", "文字ごと"));
  for (uint8_t Type = 1; Type <= 9; ++Type) {
    F.push_back({"line type " + std::to_string(Type),
                 [Type](TMvkWorkData& D) { D.Lists[lkLines]->InsertData(Line({0, 5.0f * Type}, {90, 5.0f * Type}, Type)); },
                 "", ""});
  }
  F.push_back({"line type 10: the leader's arrow",
               [](TMvkWorkData& D) {
                 D.Lists[lkDots]->InsertData(std::make_unique<TMvkArrow>(TFPoint{30, 60}, 0.5f, 0.3f, 3.0f, 4, 0, 1, 0));
               },
               "", "矢印"});
  F.push_back({"ellipse",
               [](TMvkWorkData& D) {
                 D.Lists[lkArcs]->InsertData(
                     std::make_unique<TMvkArc>(TFPoint{150, 100}, 0, 0.4f, 6.2831855f, 0.0f, 0.5f, 30.0f, 1, 3, 0, 1, 0));
               },
               "", ""});
  F.push_back({"groups at 1:1 and 1:5000",
               [](TMvkWorkData& D) {
                 D.GroupScales[2] = 500000;
                 D.GroupNames[2] = "SITE";
                 auto L = Line({10, 10}, {60, 40});
                 L->LayerGroup = 2;
                 D.Lists[lkLines]->InsertData(std::move(L));
                 D.Lists[lkLines]->InsertData(Line({10, 50}, {60, 80}));
                 // A group with a name and a scale but nothing drawn yet.
                 D.GroupScales[9] = 25000;
                 D.GroupNames[9] = "PLAN";
               },
               "", ""});
  return F;
}

// The dump without the lines that name the file, its numbers to 0.001:
// the formats hold coordinates as singles in their own units.
std::vector<std::string> DumpLines(const TMvkWorkData& D) {
  static const std::regex Number(R"(-?\d+\.\d+(e-?\d+)?)");
  std::vector<std::string> Lines;
  std::istringstream In(DumpDocument(D));
  for (std::string L; std::getline(In, L);) {
    if (L.rfind("file ", 0) == 0 || L.rfind("path ", 0) == 0) continue;
    std::string Out;
    auto At = L.cbegin();
    for (std::sregex_iterator It(L.begin(), L.end(), Number), End; It != End; ++It) {
      Out.append(At, (*It)[0].first);
      const double V = test_numbers::Parse(It->str());
      Out += test_numbers::Fixed(std::fabs(V) < 0.0005 ? 0.0 : V, 3);
      At = (*It)[0].second;
    }
    Out.append(At, L.cend());
    Lines.push_back(Out);
  }
  return Lines;
}

// The lines of A that B lacks.
std::vector<std::string> Missing(const std::vector<std::string>& A, const std::vector<std::string>& B) {
  std::vector<std::string> Out;
  for (const std::string& L : A) {
    if (std::find(B.begin(), B.end(), L) == B.end()) Out.push_back(L);
  }
  return Out;
}

// Doc written to Path and read back into a new drawing.
std::unique_ptr<TMvkWorkData> TripThrough(TMvkWorkData& Doc, const QString& Path) {
  TMvkFileCtrl Ctrl;
  EXPECT_TRUE(Ctrl.WriteFile(Path, true, Doc)) << Path.toStdString();
  auto Back = NewDrawing("read.mvk");
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, *Back)) << Path.toStdString();
  return Back;
}

TEST(DxfJwcTrips, EveryDifferenceAfterThreeTripsIsNamedBeforeSaving) {
  RegisterToolFormats();
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  for (const char* Ext : {"dxf", "jwc"}) {
    const TDrawingFormat* Format = FindDrawingFormat(QStringLiteral("x.") + Ext);
    ASSERT_TRUE(Format && Format->Losses) << Ext;
    for (const TFeature& F : Features()) {
      SCOPED_TRACE(std::string(Ext) + ": " + F.Name);
      auto Doc = NewDrawing("made.mvk");
      F.Make(*Doc);
      const std::vector<std::string> First = DumpLines(*Doc);
      const QString Named = Format->Losses(*Doc).join(QLatin1Char('\n'));
      for (int Trip = 1; Trip <= 3; ++Trip) {
        Doc = TripThrough(*Doc, Dir.filePath(QStringLiteral("trip%1.%2").arg(Trip).arg(QLatin1String(Ext))));
      }
      const std::vector<std::string> Last = DumpLines(*Doc);
      const std::vector<std::string> Lost = Missing(First, Last), Gained = Missing(Last, First);
      if (Lost.empty() && Gained.empty()) continue;
      const std::string Words = std::string(Ext) == "dxf" ? F.Dxf : F.Jwc;
      std::string Changes;
      for (const std::string& L : Lost) Changes += "\n- " + L;
      for (const std::string& L : Gained) Changes += "\n+ " + L;
      EXPECT_FALSE(Words.empty()) << "changed without a word:" << Changes;
      EXPECT_TRUE(Named.contains(QString::fromStdString(Words)))
          << "the box says only: " << Named.toStdString() << Changes;
    }
  }
}

// What each difference of a drawing made at random may be named as, per
// format: the beginning of a loss line (tests/files/ExchangeTrips.h for the
// differences). A difference not in the table is a loss nobody is told of.
using TNamedAs = std::map<std::string, std::vector<std::string>>;
const TNamedAs DxfNamedAs{
    {"size.gone", {"寸法"}},
    {"dot.c", {"色0の点"}},
    {"line.c", {"色0の点"}},
    {"arc.c", {"色0の点"}},
};
const TNamedAs JwcNamedAs{
    {"size.gone", {"寸法"}},
    {"arrow.gone", {"矢印"}},
    {"dot.gone", {"色0の点"}},
    {"line.new", {"矢印"}},
    {"text.anchor", {"文字の基点"}},
    {"text.kind", {"文字ごとの大きさ"}},
    // The nearest kind lays the text out at its own width.
    {"text.pos1", {"文字ごとの大きさ"}},
    {"text.h", {"文字ごとの大きさ"}},
    {"text.w", {"文字ごとの大きさ"}},
    {"text.sp", {"文字ごとの大きさ"}},
    {"text.font", {"文字ごとの大きさ"}},
    {"text.style", {"文字の太字"}},
    {"text.fill", {"文字の太字"}},
    {"text.c", {"文字の色"}},
};

TEST(DxfJwcTrips, RandomDrawingsOverManySeedsChangeOnlyWhatIsNamed) {
  RegisterToolFormats();
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  for (const char* Ext : {"dxf", "jwc"}) {
    const TDrawingFormat* Format = FindDrawingFormat(QStringLiteral("x.") + Ext);
    ASSERT_TRUE(Format && Format->Losses) << Ext;
    const TNamedAs& NamedAs = std::string(Ext) == "dxf" ? DxfNamedAs : JwcNamedAs;
    const auto Trip = [&](TMvkWorkData& Doc, int N) {
      return TripThrough(Doc, Dir.filePath(QStringLiteral("random%1.%2").arg(N).arg(QLatin1String(Ext))));
    };
    for (uint32_t Seed = 1; Seed <= 24; ++Seed) {
      SCOPED_TRACE(std::string(Ext) + " seed " + std::to_string(Seed));
      const auto Original = RandomExchangeDrawing(Seed);
      const QString Named = Format->Losses(*Original).join(QLatin1Char('\n'));
      const auto Once = Trip(*Original, 1);
      const auto Twice = Trip(*Once, 2);
      for (const std::string& D : DumpDifferences(*Original, *Once)) {
        // A field's parts ("text.style.bold") are named as the field is.
        auto It = NamedAs.find(D);
        if (It == NamedAs.end() && D.rfind('.') > D.find('.')) It = NamedAs.find(D.substr(0, D.rfind('.')));
        bool Said = false;
        if (It != NamedAs.end()) {
          for (const std::string& Start : It->second) Said |= Named.contains(QString::fromStdString(Start));
        }
        EXPECT_TRUE(Said) << D << " is not named; the box says:\n" << Named.toStdString();
      }
      for (const std::string& D : DumpDifferences(*Once, *Twice)) ADD_FAILURE() << D << " changes again";
    }
  }
}

}  // namespace dxf_jwc_trips
}  // namespace
