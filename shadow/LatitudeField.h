#pragma once
// The latitude fields of the sun-shadow panel and of the city list: masked
// edits whose marks (ﾟ, ' and ") are fixed, so that the digits typed are
// the latitude whatever is typed around them (433000 is 43ﾟ30'00"; an
// ordinary ° lands on the mark). A text the mask leaves incomplete is no
// latitude: Qt's own signals stay silent on it, so the leave and Enter
// checks run from this filter, whatever the text holds.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

// Masks Edit as a latitude (an optional and a required digit of degrees,
// two of minutes, two of seconds) and shows Text in it.
void MakeLatitudeField(QLineEdit& Edit, const QString& Text);
// The latitude as the field shows it, nine characters with its blanks
// ("36ﾟ00'00"", " 9ﾟ30'00""): the form of the city file's lines.
QString LatitudeFieldText(const QLineEdit& Edit);

// Calls Check when Edit loses the focus (except to a popup, or while a box
// it opened holds it) and on Enter, which it swallows.
class TLatitudeChecks : public QObject {
 public:
  TLatitudeChecks(QLineEdit& Edit, std::function<void(bool Enter)> Check);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::function<void(bool)> Check;
  bool Checking = false;
};
