// A caption that sets kept images shows what a plain label shows, in every
// state a caption of the menu bar goes through.
#include "mainwindow/panels/CaptionLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QTest>
#include <functional>
#include <vector>

namespace {

// Also switches the background fill on, since a label without it does not paint its Window colour.
// A step that needs the fill off must therefore come after the last use of this.
void SetColors(QLabel& Label, const QColor& Text, const QColor& Ground) {
  QPalette P = Label.palette();
  P.setColor(QPalette::WindowText, Text);
  P.setColor(QPalette::Window, Ground);
  Label.setPalette(P);
  Label.setAutoFillBackground(true);
}

// Both labels sit in one window, the plain one 320 pixels to the right, and after each step their
// pixels must be equal. A text wider than 320 pixels would run under the plain label and spoil the
// comparison.
TEST(CaptionLabel, ShowsWhatAPlainLabelShowsFromItsKeptImages) {
  QFrame Window;
  Window.resize(640, 60);
  Window.setAutoFillBackground(true);
  TCaptionLabel Caption(&Window);
  QLabel Plain(&Window);
  Plain.move(320, 0);
  QLabel* const Both[] = {&Caption, &Plain};
  const auto Each = [&](const std::function<void(QLabel&)>& Change) {
    for (QLabel* Label : Both) Change(*Label);
  };
  Each([](QLabel& L) {
    SetColors(L, QColor(0x80, 0, 0), Qt::white);
    L.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  });
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  const auto Fit = [](QLabel& L) { L.resize(L.sizeHint().width(), 21); };
  const auto Text = [&](const char* Shown) {
    // Shown is captured by copy because it is a parameter of the outer lambda, which has returned
    // long before the step runs.
    return [&, Shown](QLabel& L) {
      L.setText(QString::fromUtf8(Shown));
      Fit(L);
    };
  };
  // The steps build on each other: each starts from the state the last one left. Going back to an
  // earlier text or colour shows whether an image kept for another state is wrongly shown again.
  const std::vector<std::pair<const char*, std::function<void(QLabel&)>>> Steps = {
      {"prompt", Text(" ◆始点指示◆ 任意(L) / 読取(R) ")},
      {"another prompt", Text(" ◆終点指示◆ 任意(L) / 読取(R) ")},
      {"the first again", Text(" ◆始点指示◆ 任意(L) / 読取(R) ")},
      {"an item", Text("⑤【一本線】")},
      {"the same text taller", [](QLabel& L) { L.resize(L.width(), 30); }},
      {"other colours", [](QLabel& L) { SetColors(L, Qt::white, QColor(0x80, 0x80, 0x80)); }},
      {"the colours back", [](QLabel& L) { SetColors(L, QColor(0x80, 0, 0), Qt::white); }},
      {"another ground", [](QLabel& L) { SetColors(L, QColor(0x80, 0, 0), Qt::yellow); }},
      {"the ground back", [](QLabel& L) { SetColors(L, QColor(0x80, 0, 0), Qt::white); }},
      {"a larger font",
       [&](QLabel& L) {
         // The font is changed on a copy of the label's own, so its other properties stay. This
         // step fits the label to the new text size; the bold step leaves the size alone.
         QFont F = L.font();
         F.setPixelSize(19);
         L.setFont(F);
         Fit(L);
       }},
      {"bold in the same room",
       [](QLabel& L) {
         QFont F = L.font();
         F.setBold(true);
         L.setFont(F);
       }},
      {"centred", [](QLabel& L) { L.setAlignment(Qt::AlignCenter); }},
      {"two words wrapped in the same room",
       [](QLabel& L) {
         L.setText(QStringLiteral("①寸法 ②角度"));
         // Half the hinted width plus 4 has room for one of the two words, and the height of 40
         // leaves space for a second line once wrapping is turned on.
         L.resize(L.sizeHint().width() / 2 + 4, 40);
       }},
      {"wrapped", [](QLabel& L) { L.setWordWrap(true); }},
      {"unwrapped", [](QLabel& L) { L.setWordWrap(false); }},
      {"disabled", [](QLabel& L) { L.setEnabled(false); }},
      {"enabled", [](QLabel& L) { L.setEnabled(true); }},
      {"the ground let through", [](QLabel& L) { L.setAutoFillBackground(false); }},
      {"no text", Text("")},
  };
  for (const auto& [Name, Change] : Steps) {
    SCOPED_TRACE(Name);
    Each(Change);
    // Drawn, its image taken after the paint; then shown again from it.
    QCoreApplication::processEvents();
    // The image is taken after the paint, so one more round gives that its turn.
    QCoreApplication::processEvents();
    // The last two steps, without a filled ground or a text, are not required to keep an image;
    // their pixels are still compared.
    if (Caption.autoFillBackground() && !Caption.text().isEmpty()) {
      EXPECT_TRUE(Caption.HasKeptImage());
    }
    Each([](QLabel& L) { L.update(); });
    QCoreApplication::processEvents();
    // The window drawn whole, in its device's pixels (a scaled screen has
    // more of them than the widgets have logical ones).
    const QImage Shown = Window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Shown.isNull());
    const qreal Ratio = Shown.devicePixelRatio();
    // Turns a label's logical place into device pixels, rounding outwards. At a ratio of 1.5 the
    // plain label starts at 480, and a width of 101 becomes 151.5, so 152 pixels are copied.
    const auto Pixels = [&](const QLabel& L) {
      const QRect Place = L.geometry();
      return Shown.copy(QRectF(QPointF(Place.topLeft()) * Ratio, QSizeF(Place.size()) * Ratio)
                            .toAlignedRect());
    };
    EXPECT_EQ(Pixels(Caption), Pixels(Plain));
  }
}

}  // namespace
