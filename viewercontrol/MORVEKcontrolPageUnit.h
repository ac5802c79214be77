#pragma once
// TPropertyPage1 ("MORVEKコントロールプロパティ"): the property page of the
// viewer control, through which a host's property frame edits FileName.
// The page reaches the control only by property name through the Qt
// meta-object, as a page reaches its object through the dispatch
// interface; the control changes only when the frame applies the page.

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableWidget;

class TPropertyPage1 : public QDialog {
 public:
  explicit TPropertyPage1(QWidget* Parent = nullptr);

  // The object being edited (not owned).
  void SetObject(QObject* Object) { Edited = Object; }

  // The control's FileName into the row "ファイル名".
  void UpdatePropertyPage();
  // The row's value into the control's FileName (which loads it); false
  // when the object has no such property.
  bool UpdateObject();
  // "参照": the file browser; on OK its first file becomes the row's value.
  void Button1Click();

  QString FileNameValue() const;
  void SetFileNameValue(const QString& Value);

  // The per-user folder of the file browser's registered folders.
  QString DataFolder;

  QTableWidget* ValueListEditor1 = nullptr;
  QPushButton* Button1 = nullptr;

 private:
  QPointer<QObject> Edited;
};
