#pragma once
// The automation object served to other programs: every method works on the
// one main window and its current document. Each argument a client sends is
// checked before it touches the drawing; a value that cannot be meant (not a
// number, a string or a number far outside anything a drawing holds) is
// refused with an error reply, so that no call crashes the program or leaves
// a half-made entity. Values the interface itself replaces by defaults
// (groups, layers, colours, line types out of range) keep doing so.

#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "automation/AutomationText.h"
#include "survey/SurveyText.h"

class QDBusServiceWatcher;
class TMainForm;
class TMvkData;
class TMvkText;

class TMvkApp : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.morvek.MvkApp")

 public:
  explicit TMvkApp(TMainForm& Form, QObject* Parent = nullptr);
  ~TMvkApp() override;

  // Bus connections still connected that have called a method since the
  // last NoticeCloseOk.
  int ClientCount() const { return static_cast<int>(Clients.size()); }
  bool InCollectMode() const { return CollectMode != 0; }

  // The most a client may name: the survey point table's highest number (a
  // number beyond it would make the list grow by as many empty slots).
  static constexpr int MaxSurveyPointNumber = survey::MaxPointNumber;
  // Longest string accepted from a client, in characters.
  static constexpr int MaxStringLength = 1024;

 public Q_SLOTS:
  void TextDrawing(const QString& value);
  void DrawLine(double X1, double Y1, double X2, double Y2, short Group, short Layer, short PenNo,
                short LineType);
  void SendBack();
  short OpenFile(const QString& FileName);
  void CloseFile();
  short SelectFile(short Offset);
  void BringFront();
  void MvkPrint(short AutoPrint, short Orientation, int Copys);
  void DrawText(const QString& value, double X1, double Y1, double Slant, short Group, short Layer,
                short PenNo, short FNo, short Orientation, short Pos);
  void DrawArc(double X1, double Y1, double Radius, double Proportion, double ArcStart, double ArcEnd,
               double Slant, short Group, short Layer, short PenNo, short LineType);
  void DrawTextEx(const QString& value, double X1, double Y1, double Slant, short Group, short Layer,
                  short PenNo, short Orientation, short Pos, double Height, double Width, double Pitch,
                  const QString& FontName, short Bold, short Italic, short UnderLine, short OutLine,
                  short BackClear);
  QString GetLayerName(short Group, short Layer);
  short SetLayerName(short Group, short Layer, const QString& NewName);
  QString GetGroupName(short Group);
  short SetGroupName(short Group, const QString& NewName);
  double GetGroupScale(short Group);
  short SetGroupScale(short Group, double NewScale);
  void ZukeiSetStart();
  void ZukeiSetEnd();
  void DrawDot(double X1, double Y1, short Group, short Layer, short PenNo);
  int ServeyPtCount();
  // Ret: Num, or -1; 32 bits, as point numbers run to 99999.
  int GetServeyPt(int Num, QString& Name, double& X, double& Y, double& H, short& ProtMark,
                    short& ServeyType, double& MarkSize, QString& ServeySign, QString& Memo, short& HKeta);
  void SetServeyPt(int Num, const QString& Name, double X, double Y, double H, short ProtMark,
                   short ServeyType, double MarkSize, const QString& ServeySign, const QString& Memo,
                   short HKeta);
  void DelServeyPt(int Num);
  int KakutiCount();
  short GetKakuti(int Num, QString& Name, QString& Timoku, QString& Owner, double& Area, short& Visible);
  short SetKakutiVisible(int Num, short Visible);
  void NoticeCloseOk();
  short DelKakuti(int Num);
  void ClearKakuti();
  void ClearServeyPt();
  void SetServeyOrigin(double Sx, double Sy, double Azimuth, double Px, double Py);
  short DrawLineServeyPt(int StartPtNum, int EndPtNum, short Group, short Layer, short PenNo, short LineType);

 Q_SIGNALS:
  void OnOleAutoDrawEnd();

 private:
  // The calling connection joins the clients.
  void NoteClient();
  // Calls are served between the user's own events: while a box or modal
  // dialog of the program is open (a file being read asks about a picture,
  // a drawing being closed asks to save) the work that box belongs to holds
  // the drawings, so the call is refused with an error reply (false).
  bool Ready();
  // Refuses the call: an error reply to a bus client; false either way.
  bool Refuse(const QString& Why, QDBusError::ErrorType Type = QDBusError::InvalidArgs);
  bool Finite(std::initializer_list<double> Values);
  // Coordinates stay within what a single-precision drawing holds.
  bool Coordinates(std::initializer_list<double> Values);
  bool Text(const QString& S, int MaxLength = MaxStringLength);
  bool Small(std::initializer_list<double> Values, double Limit);
  bool HasDocument();

  // The common rules of the drawing methods.
  int ValidGroup(short Group) const;
  int ValidLayer(short Layer) const;
  int ValidPen(short PenNo) const;
  int ValidLineType(short LineType) const;
  // False when the entity is refused (the numbers make no shape).
  bool AddEntity(int Kind, int Group, int Layer, std::unique_ptr<TMvkData> Data, bool Collect);
  // The checks of the text drawing methods (the text itself, its point and
  // slant, an open drawing).
  bool TextArguments(const QString& value, double X1, double Y1, double Slant);
  automation::TTextSpec TextSpec(double X1, double Y1, double Slant, int Kind, short Orientation, short Pos) const;
  // A text by the common rules (list kind 7), collected in collect mode.
  void AddText(std::unique_ptr<TMvkText> Made, int Group, int Layer);
  // A line by the common rules (list kind 2); nothing, and false, when its
  // two ends, rounded to single precision, lie closer than a drawing keeps
  // a line.
  bool AddLine(double X1, double Y1, double X2, double Y2, int Group, int Layer, int PenNo, int LineType,
               bool Collect);

  TMainForm& Form;
  QSet<QString> Clients;
  QDBusServiceWatcher* ClientWatcher = nullptr;  // tells when a client leaves the bus
  uint8_t CollectMode = 0;
};
