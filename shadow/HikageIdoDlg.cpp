/*
 * Lets the user pick, add or delete a city and edit its latitude, over a list of name=latitude
 * lines read from a file. Lines and the combo box hold the cities in the same order and the
 * current index addresses both, so an insertion or removal has to touch the two together. Edits
 * stay in memory until OK saves the list and accepts; Cancel drops them.
 */
#include "shadow/HikageIdoDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/Cp932.h"
#include "platform/StoredLines.h"
#include "platform/UiServices.h"
#include "shadow/LatitudeField.h"
#include "shadow/ShadowSun.h"

namespace {

// A list kept by hand is far smaller.
constexpr qint64 kMaxFileBytes = 1 << 20;

QString NameOf(const QString& Line) {
  const qsizetype Eq = Line.indexOf(u'=');
  return Eq < 0 ? Line : Line.left(Eq);
}

}  // namespace

QStringList LoadCityList(const QString& Path, QString* Error) {
  mvk::TStoredLines Read;
  QString Reason;
  if (mvk::ReadStoredLines(Path, kMaxFileBytes, Read, Reason) == mvk::TStoredRead::Failed && Error) *Error = Reason;
  return Read.Lines;
}

bool SaveCityList(const QString& Path, const QStringList& Lines, QString* Error) {
  QString Reason;
  if (mvk::SaveStoredLines(Path, Lines, kMaxFileBytes, Reason)) return true;
  if (Error) *Error = Reason;
  return false;
}

QString CityLatitude(const QStringList& Lines, const QString& Name) {
  for (const QString& Line : Lines) {
    if (NameOf(Line) == Name) return Line.mid(Line.indexOf(u'=') + 1);
  }
  return {};
}

bool CityLatitudeValid(const QString& Text) {
  const QString T = Text.trimmed();
  const qsizetype Deg = T.indexOf(QChar(0xFF9F));
  const qsizetype Min = T.indexOf(u'\'');
  const qsizetype Sec = T.indexOf(u'"');
  // A missing mark gives -1 and fails one of these order tests, as does a degree mark with nothing
  // before it. In 35ﾟ41'22" the marks are at 2, 5 and 8, and the parts read 35, 41 and 22.
  if (Deg < 1 || Min < Deg || Sec < Min) return false;
  bool Ok1 = false, Ok2 = false, Ok3 = false;
  const int D = T.left(Deg).trimmed().toInt(&Ok1);
  const int M = T.mid(Deg + 1, Min - Deg - 1).toInt(&Ok2);
  const int S = T.mid(Min + 1, Sec - Min - 1).toInt(&Ok3);
  return Ok1 && Ok2 && Ok3 && D > 0 && M >= 0 && M < 60 && S >= 0 && S < 60;
}

THikageIdoDlg::THikageIdoDlg(QWidget* Parent, const QString& Path)
    : QDialog(Parent),
      FilePath(Path.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CtyIdo.dat"))
                              : Path) {
  setWindowTitle(QStringLiteral("日影用緯度登録"));
  CtyCB = new QComboBox(this);
  CtyCB->setEditable(true);
  // NameEntered adds a new city to Lines and to the box itself; an item the box inserted on Enter
  // would have no line, and the indexes would drift apart.
  CtyCB->setInsertPolicy(QComboBox::NoInsert);
  IdoME = new QLineEdit(this);
  IdoME->setObjectName(QStringLiteral("IdoME"));
  // The :: is needed because the member LatitudeText(), which takes no argument, hides the free
  // function.
  MakeLatitudeField(*IdoME, ::LatitudeText(36));
  auto* OKBtn = new QPushButton(QStringLiteral("OK"), this);
  auto* CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  auto* Rows = new QVBoxLayout(this);
  Rows->addWidget(CtyCB);
  auto* Row = new QHBoxLayout;
  Row->addWidget(new QLabel(QStringLiteral("緯度"), this));
  Row->addWidget(IdoME);
  Rows->addLayout(Row);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(OKBtn);
  Buttons->addWidget(CancelBtn);
  Rows->addLayout(Buttons);
  QString Refused;
  Lines = LoadCityList(FilePath, &Refused);
  // The list is kept as it is; the user is told why it shows no city.
  if (!Refused.isEmpty()) mvk::ShowError(QStringLiteral("CtyIdo.datを読み込めませんでした\n") + Refused);
  for (const QString& Line : Lines) CtyCB->addItem(NameOf(Line));
  // Adding the first item makes it current; -1 undoes that, so a latitude typed before a city is
  // chosen is not stored under the first one.
  CtyCB->setCurrentIndex(-1);
  CtyCB->lineEdit()->installEventFilter(this);
  QObject::connect(CtyCB, &QComboBox::activated, this, [this](int) { CityChosen(); });
  // The city named, Enter goes on to its latitude.
  QObject::connect(CtyCB->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    NameEntered();
    IdoME->setFocus(Qt::OtherFocusReason);
  });
  new TLatitudeChecks(*IdoME, [this, OKBtn](bool Enter) {
    // A press on OK that took the focus from a latitude refused here is no
    // OK: its click would say the refusal a second time.
    const bool ToOk = !Enter && focusWidget() == OKBtn;
    // ToOk is worked out beforehand because a refusal in LatitudeExit puts the focus back on the
    // latitude.
    OkPressRefused = !LatitudeExit() && ToOk;
  });
  QObject::connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  QObject::connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString THikageIdoDlg::LatitudeText() const { return LatitudeFieldText(*IdoME); }
QString THikageIdoDlg::CityName() const { return CtyCB->currentText(); }

void THikageIdoDlg::CityChosen() {
  const QString Value = CityLatitude(Lines, CtyCB->currentText());
  if (!Value.isEmpty()) IdoME->setText(Value);
}

void THikageIdoDlg::NameEntered() {
  const QString Name = CtyCB->currentText();
  if (CtyCB->findText(Name) >= 0) return CityChosen();
  // The field gets its default first because the new line is built from it. Making the city
  // current at the end lets LatitudeExit store the latitude typed next under it.
  IdoME->setText(::LatitudeText(36));
  Lines << Name + u'=' + LatitudeText();
  CtyCB->addItem(Name);
  CtyCB->setCurrentIndex(CtyCB->count() - 1);
}

bool THikageIdoDlg::LatitudeExit() {
  if (!CityLatitudeValid(IdoME->text())) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("緯度の値が不正です"));
    IdoME->setFocus();
    return false;
  }
  const int Index = CtyCB->currentIndex();
  // itemText gives the listed name, so a name half typed in the box does not rename the city. With
  // no current city the latitude is accepted but stored under none.
  if (Index >= 0 && Index < Lines.size()) Lines[Index] = CtyCB->itemText(Index) + u'=' + LatitudeText();
  return true;
}

bool THikageIdoDlg::eventFilter(QObject* Watched, QEvent* Event) {
  // Delete removes the city only when its whole name is selected; otherwise the key edits the text
  // as usual. Empty text is excluded because an empty selection would equal it.
  if (Watched == CtyCB->lineEdit() && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete && !CtyCB->currentText().isEmpty() &&
      CtyCB->lineEdit()->selectedText() == CtyCB->currentText()) {
    DeleteCity();
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void THikageIdoDlg::DeleteCity() {
  const int Index = CtyCB->currentIndex();
  if (Index < 0 || Index >= Lines.size()) return;
  Lines.removeAt(Index);
  CtyCB->removeItem(Index);
}

void THikageIdoDlg::OKBtnClick() {
  // The panel takes the latitude shown: one that is none stays to be mended.
  if (std::exchange(OkPressRefused, false) || !LatitudeExit()) return;
  QString Error;
  // An empty list is not written, so the file keeps what it held. A failed save is reported, yet
  // the dialog still accepts and the caller gets the latitude.
  if (!Lines.isEmpty() && !SaveCityList(FilePath, Lines, &Error)) {
    mvk::ShowError(QStringLiteral("CtyIdo.datを書込めませんでした\n") + Error);
  }
  accept();
}
