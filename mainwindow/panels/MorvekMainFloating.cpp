// The floating tool panels that the main window opens at the canvas's
// top-left corner and frees when they are hidden (hatching and distance
// presets, measurement, default dimensions, sun-shadow), and the text a
// click on a measured value places.

#include <QDialog>
#include <QLabel>

#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/panels/HachPanel.h"
#include "mainwindow/panels/SunpouPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr int kPresetRowHeight = 22;
constexpr int kTextMoveCategory = 24;

// Hiding frees a panel, so that the next show starts from its design.
template <class TPanel>
void FreePanel(TPanel*& Panel) {
  delete Panel;
  Panel = nullptr;
}

}  // namespace

// A floating panel opens with its top-left corner at the canvas area's;
// where the group dialog floats there, the panel goes beside it (below it
// when the canvas is too narrow), so that the dialog's name field and its
// first groups stay in sight.
QPoint TMainForm::FloatingPanelPlace(QSize Size) const {
  const QRect Canvas(CanvasBackP->mapToGlobal(QPoint(0, 0)), CanvasBackP->size());
  QPoint At = Canvas.topLeft();
  if (GroupDlg == nullptr || !GroupDlg->isWindow() || !GroupDlg->isVisible()) return At;
  const QRect Groups = GroupDlg->frameGeometry();
  if (!QRect(At, Size).intersects(Groups)) return At;
  if (Groups.right() + 1 + Size.width() <= Canvas.right() + 1) {
    At.setX(Groups.right() + 1);
  } else {
    At.setY(Groups.bottom() + 1);
  }
  return At;
}

void TMainForm::PlaceFloatingPanel(QWidget& Panel) {
  Panel.move(FloatingPanelPlace(Panel.frameGeometry().size()));
  Panel.show();
}

void TMainForm::PlaceUnplacedWindow(QObject* Shown) {
  if (!Shown->isWidgetType()) return;
  auto* Window = static_cast<QWidget*>(Shown);
  if (Window == this || !Window->isWindow() || Window->testAttribute(Qt::WA_Moved)) return;
  if (qobject_cast<QDialog*>(Window) != nullptr) return;
  const Qt::WindowType Type = Window->windowType();
  if (Type != Qt::Tool && Type != Qt::Window) return;
  const QWidget* Owner = Window->parentWidget();
  if (Owner == nullptr || Owner->window() != this) return;
  Window->move(FloatingWindowPlace());
}

void TMainForm::ShowHatchPanel(bool Show, int Kind) {
  const bool Presets = Kind == 0;
  // The preset row cannot turn back into the hatch strip, and a strip shown
  // again from hidden would take its own show's click for a preset: only a
  // shown strip of the asked form is kept.
  if (!Show || (HachP != nullptr && (HachP->IsPresetRow() != Presets || !HachP->isVisible()))) FreePanel(HachP);
  if (!Show) return;
  if (HachP == nullptr) {
    HachP = new THachP(DrawingValues.HatchValues, this);
    HachP->OnPresetClick = [this](int Preset) { SelectDistancePreset(Preset); };
    HachP->OnReturnFocus = [this] { activateWindow(); };
    if (Presets) {
      HachP->ShowPresets(Settings.LDistances);
      HachP->resize(HachP->width(), kPresetRowHeight);
    }
  } else if (Presets) {
    HachP->ShowValues(Settings.LDistances);
  }
  if (!Presets) HachP->setProperty("Tag", CommandValue.CmdOption);
  PlaceFloatingPanel(*HachP);
  // The panel only holds values; keys and the command stay with the window.
  activateWindow();
}

void TMainForm::ShowInfoPanel(bool Show) {
  if (!Show) {
    FreePanel(InfoP);
    return;
  }
  if (InfoP == nullptr) {
    InfoP = new TInfoP(Measure, CommandValue.MeasurePanelMode, CurrentValue.InvScale, this);
    InfoP->OnValueClick = [this](QLabel* Value) { PlaceMeasuredValue(Value); };
    InfoP->OnClear = [this] { ServicesValue.Survey->StartSurveyMeasure(); };
    InfoP->OnTable = [this] { PasteMeasureTable(); };
    InfoP->OnReturnFocus = [this] { activateWindow(); };
  }
  PlaceFloatingPanel(*InfoP);
  InfoP->SetMode(0);
  activateWindow();
}

// The result table of the panel's mode; on "図面に書込み" the text
// category places it as an interrupt of the measurement (category 25,
// level 9), which comes back after the paste.
void TMainForm::PasteMeasureTable() {
  if (ServicesValue.Survey->ShowMeasureTable(CommandValue.MeasurePanelMode)) {
    StartInterrupt(*MenuP, CommandValue, 25);
    MenuPItemClick(MenuP, kTextPlaceKeptTable, 0, 0, 0, std::string());
  }
  activateWindow();
}

void TMainForm::ShowDimensionPanel(bool Show) {
  if (!Show) {
    FreePanel(SunpouP);
    return;
  }
  if (SunpouP == nullptr) {
    TDimensionSettings& D = DrawingValues.DimensionSettings;
    const TDimensionDefaults Defaults{{&Settings.SunpouLineDS0, &Settings.SunpouLineDS1},
                                      {&Settings.SunpouLineLS0, &Settings.SunpouLineLS1},
                                      &CommandValue.DimOffsets,
                                      &D.EndMark,
                                      &D.Unit,
                                      &D.Decimals,
                                      &DimTextDirection};
    SunpouP = new TSunpouP(Defaults, this);
    // The pair chosen restarts the dimension command with it.
    SunpouP->OnPairButton = [this](int) { MenuBtnsBtnClick(); };
    // The settings dialog's dimension page, and its choices back in the panel.
    SunpouP->OnDetails = [this] {
      EnvironmentSettings(4);
      if (SunpouP != nullptr) SunpouP->LoadChoices();
    };
  }
  PlaceFloatingPanel(*SunpouP);
  activateWindow();
}

void TMainForm::ShowShadowPanel(int Kind) {
  if (OnShadowPanel) OnShadowPanel(Kind);
}

void TMainForm::PlaceMeasuredValue(QLabel* Control) {
  if (Control == nullptr || Control->text().isEmpty()) return;
  activateWindow();
  TCommandState& S = CommandValue;
  S.RubberMode = 1;
  ServicesValue.Operations->DrawRubberBand(S, S.CurrentPoint, 14);
  S.CurrentTextKind = ToolTextKind;
  std::array<TFPoint, 2> Box{};
  TMvkText* Text = CanvasP->TextTool(S.CurrentPoint, mvk::QStringToCp932(Control->text()), ToolTextKind, 0,
                                     DrawingValues.TextAnchor, {0, 0}, -1.0f, 0.0f, 14, 1, false, Box);
  if (Text == nullptr) return;
  CommitUndo(QStringLiteral("測定値書込"));
  UpdateCounters(1, lkTexts);
  // The user places the text as in the text category's move.
  MenuP->SaveMenuState();
  S.SavedCmdMode = S.CmdMode;
  S.SavedCmdStep = S.CmdStep;
  S.SavedStartPoint = S.StartPoint;
  S.SavedSecondPoint = S.SecondPoint;
  S.InterruptMode = kTextMoveCategory;
  S.PickedEntity = Text;
  S.PickedEntity2 = nullptr;
  S.CurrentAngle = 0;
  S.RubberMode = 1;
  S.GestureCodes = {17, 17, 17, 17};
  static const char* const kDirections[3] = {"【任意】方向", "【Ｘ軸】方向", "【Ｙ軸】方向"};
  MenuP->SetMenu({QString(), QString(), QString::fromUtf8(kDirections[S.LineModeState % 3]), QStringLiteral("角度"),
                  QStringLiteral("基点変更"), QStringLiteral("基点→")},
                 true, QStringLiteral("◆文字位置ﾏｳｽ指示◆　任意(L) / 読取(R)"), {}, MenuP->MenuLevel);
  MenuP->DrawBasePointMark(DrawingValues.TextAnchor, true);
  CanvasP->Invalidate();
}
