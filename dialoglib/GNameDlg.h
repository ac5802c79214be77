#pragma once
// TGNameDlg: the list of the 16 group or layer names, one editable row
// each. It has no buttons: Escape or the close box ends it, and whether any
// name was edited is the answer.

#include <QDialog>
#include <string>

#include "dialoglib/Mvk32Support.h"

class TMvkStringGrid;

class TGNameDlg : public QDialog, public mvk32::TScriptable {
 public:
  static constexpr int NameCount = 16;
  explicit TGNameDlg(QWidget* Parent = nullptr);

  // Caption "グループ名一覧" or "レイヤー名一覧" and the row labels.
  void SetKind(bool IsGroup);
  void SetName(int Row, const std::string& Cp932);
  std::string Name(int Row) const;
  bool Edited() const { return EditedValue; }
  bool ScriptStep(const QString& Verb, const QStringList& Args) override;

  TMvkStringGrid* NameGrid = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  bool EditedValue = false;
};
