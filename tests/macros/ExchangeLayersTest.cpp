// The layer names of an external transform: the section the batch file
// asks for, its two forms as the outside program reads them, and the
// renames a result brings back.

#include <gtest/gtest.h>

#include <tuple>

#include "core/MvkCanvasModel.h"
#include "macros/ExternalTransform.h"
#include "platform/Cp932.h"

namespace {

std::string Sjis(const char* Utf8) { return mvk::QStringToCp932(QString::fromUtf8(Utf8)); }

// Group 1 "1F" (stored with NULs and blanks), shown; group 2 hidden;
// group 3 shown; layer 0 of group 1 "壁", layer 1 shown, layer 2 hidden,
// layer 3 the write layer.
TExchangeLayers SampleLayers() {
  TExchangeLayers Layers;
  Layers.GroupNames[1] = std::string("1F\0\0", 4) + " ";
  Layers.GroupStates[1] = 1;
  Layers.GroupStates[2] = 0;
  Layers.GroupStates[3] = 1;
  Layers.WriteLayers[1] = 3;
  Layers.LayerNames[1][0] = Sjis(" 壁");
  Layers.LayerStates[1][1] = 1;
  Layers.LayerStates[1][2] = 0;
  return Layers;
}

// The lines of the written file after the header and the entities.
QStringList SectionLines(TLayerSection Section) {
  TMvkCanvasModel Canvas;
  Canvas.CurGroup = 1;
  TExchangeSettings Settings;
  Settings.Layers = SampleLayers();
  const QString Text = mvk::Cp932ToQString(ExchangeFileText(Canvas, Settings, {0, 0}, {}, Section).toStdString());
  QStringList Lines = Text.split(QStringLiteral("\r\n"));
  Lines.removeLast();  // after the last CR LF
  return Lines.mid(Lines.indexOf(QStringLiteral("#")) + 1);
}

}  // namespace

TEST(ExchangeLayers, SectionAsTheBatchFileAsks) {
  const struct {
    QStringList Lines;
    TLayerSection Section;
  } Cases[] = {
      {{}, TLayerSection::None},
      {{"1", "gn"}, TLayerSection::List},
      {{"gf", "gn"}, TLayerSection::List},
      {{"gn", "c option", "gf"}, TLayerSection::Table},
      {{"g2"}, TLayerSection::None},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Lines.join('|').toStdString());
    TBatchDefinition Def;
    Def.MacroLines = C.Lines;
    TExternalTransform T;
    T.Reset(Def);
    EXPECT_EQ(T.LayerSection(), C.Section);
  }
}

TEST(ExchangeLayers, ListForm) {
  const QStringList Lines = SectionLines(TLayerSection::List);
  ASSERT_EQ(Lines.value(0), QStringLiteral("#"));
  // An empty name writes no name record.
  EXPECT_EQ(Lines.mid(1, 3), (QStringList{"lg0 11", "ly0 11", "ly1 11"}));
  const int G1 = static_cast<int>(Lines.indexOf(QStringLiteral("lg1 01")));
  ASSERT_GT(G1, 0);
  EXPECT_EQ(Lines.mid(G1, 7), (QStringList{"lg1 01", "lgn1F", "ly0 11", QStringLiteral("lyn壁"), "ly1 01", "ly2 00",
                                           "ly3 11"}));
  EXPECT_TRUE(Lines.contains(QStringLiteral("lg2 00")));
  EXPECT_EQ(Lines.size(), 1 + 16 * 17 + 2);
}

TEST(ExchangeLayers, TableForm) {
  const QStringList Lines = SectionLines(TLayerSection::Table);
  ASSERT_EQ(Lines.size(), 1 + 16 + 1 + 16);
  EXPECT_EQ(Lines[0], QStringLiteral("#"));
  EXPECT_EQ(Lines[1], QStringLiteral("LAYNAM_0=") + QString(16, QLatin1Char(',')));
  EXPECT_EQ(Lines[2], QStringLiteral("LAYNAM_1=1F,壁") + QString(15, QLatin1Char(',')));
  EXPECT_EQ(Lines[17], QStringLiteral("#"));
  const QString Pickable = QStringLiteral(", 02").repeated(15);
  // The current group and each group's write layer read 100.
  EXPECT_EQ(Lines[18], QStringLiteral("LAYCND_0= , 02 ,100") + Pickable);
  EXPECT_EQ(Lines[19], QStringLiteral("LAYCND_1= ,100 , 02, 01, 00,100") + QStringLiteral(", 02").repeated(12));
  EXPECT_EQ(Lines[20], QStringLiteral("LAYCND_2= , 00 ,100") + Pickable);
  EXPECT_EQ(Lines[21], QStringLiteral("LAYCND_3= , 01 ,100") + Pickable);
}

TEST(ExchangeLayers, RenamesAreCutAndRemembered) {
  TExchangeSettings Settings;
  Settings.Layers.LayerNames[10][1] = "old";
  std::vector<std::tuple<int, int, std::string>> Calls;
  Settings.SetLayerName = [&Calls](int G, int L, const std::string& Name) { Calls.emplace_back(G, L, Name); };
  TExchangeResult Result;
  QString Error;
  // The first name is cut at 8 bytes without splitting a character.
  const std::string Reply = Sjis("lgA\r\nly1\r\nlyna外壁仕上\r\nly2\r\nlyn  B  \r\n");
  ASSERT_TRUE(ParseExchangeResult(QByteArray::fromStdString(Reply), TExchangeContext{}, Result, Error));
  TMvkCanvasModel Canvas;
  int Counts[10] = {};
  std::vector<TLayerRename> Renames;
  ApplyExchangeResult(Canvas, Result, Settings, {0, 0}, Counts, &Renames);
  ASSERT_EQ(Calls.size(), 2u);
  EXPECT_EQ(Calls[0], std::make_tuple(10, 1, Sjis("a外壁仕")));
  EXPECT_EQ(Calls[1], std::make_tuple(10, 2, std::string("B")));
  ASSERT_EQ(Renames.size(), 2u);
  EXPECT_EQ(Renames[0].Before, "old");
  EXPECT_EQ(Renames[0].After, Sjis("a外壁仕"));
}
