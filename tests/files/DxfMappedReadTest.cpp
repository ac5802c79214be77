// A DXF file far larger than the pages the reader keeps while it reads from
// the file's mapping: what it read before it gave pages back (the layer
// table at the start, the first entities) is still right at the end, and
// the drawing equals the one read from the same bytes in memory, through
// both passes of a file without extents.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "DxfTestSupport.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "platform/MappedPages.h"
#include "tests/support/ScriptedUi.h"

namespace {

std::string Dump(const TMvkWorkData& D) {
  std::ostringstream O;
  for (int l = 0; l < 16; ++l) O << "'" << D.LayerNames[0][l] << "' ";
  O << "\n";
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(D, lkLines)) {
    O << int{L->Layer} << " " << L->GetPos().X << "," << L->GetPos().Y << " " << L->GetEndPos().X << ","
      << L->GetEndPos().Y << "\n";
  }
  return O.str();
}

std::string LargeFile() {
  const TDxfPairs Tables{{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "WALL"},  {0, "LAYER"},
                         {2, "DOOR"},  {0, "LAYER"}, {2, "SASH"},  {0, "ENDTAB"}};
  TDxfPairs Entities;
  const char* Layers[] = {"WALL", "DOOR", "SASH"};
  // Enough for pages to go once in each of the two passes.
  const std::size_t Wanted = mvk::TMappedPages::Step + mvk::TMappedPages::KeptBehind + (2 << 20);
  std::size_t Bytes = 0;
  for (int i = 0; Bytes < Wanted; ++i) {
    const std::string X = std::to_string(i % 1000) + ".25", Y = std::to_string(i / 1000) + ".5";
    Entities.insert(Entities.end(), {{0, "LINE"}, {8, Layers[i % 3]}, {10, X}, {20, Y}, {11, Y}, {21, X}});
    Bytes += 48 + 2 * (X.size() + Y.size());
  }
  return DxfFile({}, Entities, Tables);
}

TEST(DxfMappedRead, PagesGivenBackLeaveTheReadAsFromMemory) {
  const std::string Text = LargeFile();
  QTemporaryDir Dir;
  const QString Name = Dir.filePath(QStringLiteral("large.dxf"));
  {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_EQ(F.write(Text.data(), static_cast<qint64>(Text.size())), static_cast<qint64>(Text.size()));
  }
  mvk::TScopedScriptedUi Ui;
  auto FromMemory = DxfTestDoc(100), FromFile = DxfTestDoc(100);
  TDxfReadContext MemoryCtx, FileCtx;
  ASSERT_EQ(ReadDxfText(Text, *FromMemory, MemoryCtx), drOk);
  ASSERT_EQ(ReadDxfFile(Name, *FromFile, FileCtx), drOk);
  EXPECT_EQ(FromFile->LayerNames[0][2], "SASH");
  EXPECT_EQ(Dump(*FromFile), Dump(*FromMemory));
}

}  // namespace
