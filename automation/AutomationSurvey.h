#pragma once
// The current drawing's survey points and parcels as the automation object
// reads and writes them: numbers are checked here, so that a client's
// number never indexes past a list.

#include <QString>

class TMainForm;
class TMvkKakuti;
class TMvkServey;
class TMvkText;

namespace automation {

struct TSurveyPointValues {
  QString Name;
  double X = 0, Y = 0, H = 0;  // metres: northing, easting, elevation
  int ProtMark = 3;
  int ServeyType = 1;
  double MarkSize = 1;
  QString ServeySign;
  QString Memo;
  int HKeta = 0;  // decimals of the elevation label
};

// The highest point number + 1 (0 for an empty list).
int SurveyPointCount(const TMainForm& Form);
// Point Num, or null when Num is below 1, beyond the list or an empty slot.
const TMvkServey* SurveyPoint(const TMainForm& Form, int Num);
bool ReadSurveyPoint(const TMainForm& Form, int Num, TSurveyPointValues& V);
// Creates point Num (the list grows to it) or changes it, and draws it;
// false, with nothing changed, when its coordinates lie off the paper.
bool WriteSurveyPoint(TMainForm& Form, int Num, const TSurveyPointValues& V);
// Empties slot Num; false when Num is outside the list. The parcels that
// named the point go with it: a parcel cannot stand without its points.
bool DeleteSurveyPoint(TMainForm& Form, int Num);
// Every survey point goes, and so every parcel; false when there was none
// of either.
bool ClearSurveyPoints(TMainForm& Form);
// Every point to where its coordinates put it (no undo step).
void RepositionSurveyPoints(TMainForm& Form);

int ParcelCount(const TMainForm& Form);
// Parcel Num (counted from 1), or null.
TMvkKakuti* Parcel(TMainForm& Form, int Num);
void DeleteParcel(TMainForm& Form, int Num);
QString LabelText(const TMvkText* Label);

}  // namespace automation
