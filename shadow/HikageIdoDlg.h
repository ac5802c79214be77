#pragma once
// "日影用緯度登録": the user's list of cities and their latitudes, kept in
// "CtyIdo.dat" (Shift-JIS, one "name=DDﾟMM'SS"" a line) in the program
// folder. The list is read when the dialog opens and written on OK, in the
// form the file had (platform/StoredLines.h): a name its encoding cannot
// hold is refused with the reason, never written as "?".

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

// The file's lines; empty when it is missing or unreadable (Error, when
// given, says why it could not be read).
QStringList LoadCityList(const QString& Path, QString* Error = nullptr);
// Replaces the file with Lines in its form; false with Error when it could
// not be written.
bool SaveCityList(const QString& Path, const QStringList& Lines, QString* Error = nullptr);
// The latitude text of the line whose name is Name, or empty.
QString CityLatitude(const QStringList& Lines, const QString& Name);
// Degrees above 0, minutes and seconds below 60.
bool CityLatitudeValid(const QString& Text);

class THikageIdoDlg : public QDialog {
 public:
  explicit THikageIdoDlg(QWidget* Parent = nullptr, const QString& Path = QString());
  QString LatitudeText() const;
  QString CityName() const;

  QComboBox* CtyCB = nullptr;
  QLineEdit* IdoME = nullptr;

 protected:
  // Delete with the whole name selected removes the city.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void CityChosen();
  void NameEntered();
  bool LatitudeExit();
  void DeleteCity();
  void OKBtnClick();

  QString FilePath;
  QStringList Lines;
  bool OkPressRefused = false;
};
