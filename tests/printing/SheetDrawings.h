#pragma once
// A drawing on each sheet the program offers (A0 to A4, 2A to 5A) and the
// pages of a PDF file, for the tests that print every sheet by every way:
// the window's, batch and group printing, automation and mvkprint.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <memory>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkLine.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "files/MvkFileCtrl.h"
#include "platform/Cp932.h"
#include "printing/PrinterSheet.h"

namespace sheettest {

inline constexpr int kDpi = 10;
inline constexpr int kSheets = 9;  // TPaperSize A0 .. A5A

struct TPage {
  QString Points;  // its size as pdfinfo gives it, "4768 x 3371"
  QImage Image;
};

inline QString SheetName(int Paper) {
  static const char* const Names[kSheets] = {"A0", "A1", "A2", "A3", "A4", "2A", "3A", "4A", "5A"};
  return QString::fromLatin1(Names[Paper]);
}

// The sheet's size in points, lying, as pdfinfo rounds it: A0 to A4 are
// the named papers.
inline QString SheetPoints(int Paper) {
  const QSizeF Points = DrawingSheetLayout(PaperLongSide(static_cast<TPaperSize>(Paper)), 0).fullRectPoints().size();
  return QStringLiteral("%1 x %2").arg(qRound(Points.width())).arg(qRound(Points.height()));
}

inline QString RunFor(const QString& Program, const QStringList& Args) {
  QProcess P;
  P.start(Program, Args);
  P.waitForFinished(120000);
  return QString::fromUtf8(P.readAllStandardOutput() + P.readAllStandardError());
}

inline std::vector<TPage> PagesOf(const QString& Pdf) {
  std::vector<TPage> Pages;
  const QString Info = RunFor(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                          QStringLiteral("99"), Pdf});
  static const QRegularExpression Size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
  for (auto M = Size.globalMatch(Info); M.hasNext();) {
    const QRegularExpressionMatch One = M.next();
    Pages.push_back(TPage{QStringLiteral("%1 x %2").arg(qRound(One.captured(1).toDouble())).arg(qRound(One.captured(2).toDouble())), {}});
  }
  const QString Base = Pdf + QStringLiteral(".page");
  RunFor(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"), Pdf, Base});
  const QFileInfo Where(Base);
  QStringList Names = QDir(Where.absolutePath()).entryList({Where.fileName() + QStringLiteral("-*.png")}, QDir::Files);
  Names.sort();
  for (int i = 0; i < Names.size() && i < static_cast<int>(Pages.size()); ++i) {
    const QString File = QDir(Where.absolutePath()).filePath(Names[i]);
    Pages[static_cast<std::size_t>(i)].Image = QImage(File).convertToFormat(QImage::Format_RGB32);
    QFile::remove(File);
  }
  return Pages;
}

inline bool InkIn(const QImage& Page, const QRect& Area) {
  const QRect R = Area.intersected(Page.rect());
  for (int y = R.top(); y <= R.bottom(); ++y)
    for (int x = R.left(); x <= R.right(); ++x)
      if (qGray(Page.pixel(x, y)) < 160) return true;
  return false;
}

inline std::unique_ptr<TMvkText> SheetText(const char* Utf8, TFPoint P) {
  auto T = std::make_unique<TMvkText>(P, 0, 5, mvk::Utf8ToCp932(Utf8), 0.0f, TFPoint{P.X + 40, P.Y}, stNormal, 0, 0);
  T->Color = 1;
  T->FitToString(70, 0);
  return T;
}

// A drawing on sheet Paper: in group 0 a frame 5 mm inside the sheet, its
// diagonal, a text, a survey point and a parcel with their labels; in group
// 1 a circle in the middle. Print set 1 is group 0, set 2 group 1.
inline void WriteSheetDrawing(int Paper, const QString& Path) {
  const std::unique_ptr<TMvkWorkData> Doc = NewDrawing(QFileInfo(Path).fileName().toStdString(), Path.toStdString());
  Doc->PaperSizeIndex = static_cast<uint8_t>(Paper);
  Doc->PrintSetting.LineW.fill(120);
  Doc->GroupStates[1] = 2;
  const float L = static_cast<float>(PaperLongSide(static_cast<TPaperSize>(Paper)));
  const float S = L / 1.41421356f;
  const TFPoint C[4] = {{5, 5}, {L - 5, 5}, {L - 5, S - 5}, {5, S - 5}};
  auto& Lines = *Doc->Lists[lkLines];
  for (int i = 0; i < 4; ++i) Lines.InsertData(std::make_unique<TMvkLine>(C[i], 0, C[(i + 1) % 4], 1, 1, stNormal, 0, 0));
  Lines.InsertData(std::make_unique<TMvkLine>(C[0], 0, C[2], 1, 2, stNormal, 0, 0));
  Doc->Lists[lkTexts]->InsertData(SheetText("平面図", {L / 4, S / 4}));
  Doc->Lists[lkArcs]->InsertData(
      std::make_unique<TMvkArc>(TFPoint{L / 2, S / 2}, 0, 0.0f, 0.0f, 0.0f, 1.0f, L / 8, 1, 3, stNormal, 0, 1));
  Doc->SurveyKindShown.fill(1);
  Doc->SurveyLabelShown.fill(1);
  Doc->ParcelLabelShown.fill(1);
  Doc->SurveyPoints.resize(4);
  const TFPoint Corners[3] = {{L / 2, S * 0.6f}, {L * 0.7f, S * 0.6f}, {L * 0.6f, S * 0.8f}};
  for (int n = 1; n <= 3; ++n) {
    const TFPoint P = Corners[n - 1];
    auto Point = std::make_unique<TMvkServey>(P, "K" + std::to_string(n), 1, 30, 6, 0.0f, 0.0, 0.0, stNormal, 0, 0);
    Point->Labels[0] = SheetText(std::to_string(n).c_str(), {P.X + 3, P.Y + 3});
    for (int k = 1; k < 4; ++k) Point->Labels[static_cast<std::size_t>(k)] = SheetText(" ", P);
    Doc->SurveyPoints[static_cast<std::size_t>(n)] = std::move(Point);
  }
  auto Parcel = std::make_unique<TMvkKakuti>();
  Parcel->Points = {1, 2, 3};
  Parcel->NameLabel = SheetText("1-2", {L * 0.6f, S * 0.65f});
  Parcel->AreaLabel = SheetText("123.45", {L * 0.6f, S * 0.62f});
  Doc->Parcels.push_back(std::move(Parcel));
  Doc->PrintSetMasks[0] = 1;
  Doc->PrintSetMasks[1] = 2;
  Doc->PrintSetNames[0] = mvk::Utf8ToCp932("平面");
  Doc->PrintSetNames[1] = mvk::Utf8ToCp932("円");
  Doc->PrintSetValue = 2;
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.WriteDrawing(Path, false, *Doc));
}

// Whether the page's ink reaches all four edges of the sheet.
inline void ExpectWholeSheet(const QImage& Page) {
  ASSERT_FALSE(Page.isNull());
  const int W = Page.width(), H = Page.height();
  const int Edge = 4;  // 10 mm at 10 dpi
  EXPECT_TRUE(InkIn(Page, QRect(0, H / 4, Edge, H / 2))) << "left";
  EXPECT_TRUE(InkIn(Page, QRect(W - Edge, H / 4, Edge, H / 2))) << "right";
  EXPECT_TRUE(InkIn(Page, QRect(W / 4, 0, W / 2, Edge))) << "top";
  EXPECT_TRUE(InkIn(Page, QRect(W / 4, H - Edge, W / 2, Edge))) << "bottom";
}

}  // namespace sheettest
