// The picture popup menu: properties, the outside editor, delete, to the
// front, aligning and quarter turns. Every change of the drawing is one
// undo step.

#include <QApplication>
#include <QMenu>
#include <QObject>
#include <functional>
#include <map>

#include "core/MvkImage.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkPictureEditor.h"
#include "mainwindow/MvkPictureEdits.h"
#include "mainwindow/MvkPictureMouse.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace picture_menu {

constexpr int kPicturePropertiesMode = 4;

// The picture handed to the outside editor; when the program is active
// again and the editor has saved the file, the pictures of that file are
// read again.
class TPictureEditorWatch : public QObject {
 public:
  // The form is the parent, so it destroys the watch, and WatchOf can find it among the form's
  // children.
  explicit TPictureEditorWatch(TMainForm& Form) : QObject(&Form), Form(Form) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
      // FileChanged ends the watch when it answers true, so it must be asked last: asked while the
      // program is inactive, it would use up the one report without a reload.
      if (State == Qt::ApplicationActive && Watch.FileChanged()) Reload();
    });
  }

  TPictureEditWatch Watch;

 private:
  // Searches the drawing that is current now and reloads each picture with the same file name,
  // since several may show one file. The name goes back to CP932 because FileName is held in that
  // encoding.
  void Reload() {
    TMvkList* Pictures = Form.CanvasP->DocLists[lkImages];
    if (Pictures == nullptr) return;
    const std::string Name = mvk::QStringToCp932(Watch.File);
    for (int i = 0; i < Pictures->Count(); ++i) {
      auto* Picture = dynamic_cast<TMvkImage*>(Pictures->Item(i));
      if (Picture != nullptr && Picture->FileName == Name) Picture->LoadPicture();
    }
    Form.CanvasP->Invalidate();
  }

  TMainForm& Form;
};

// Gives the form's one watch, made on first use. Starting it for another file replaces the earlier
// one, so only the file handed over last is followed.
TPictureEditorWatch& WatchOf(TMainForm& Form) {
  for (QObject* Child : Form.children()) {
    if (auto* Watch = dynamic_cast<TPictureEditorWatch*>(Child)) return *Watch;
  }
  return *new TPictureEditorWatch(Form);
}

// The picture last touched, when it is still one of the current drawing.
TMvkImage* TouchedPicture(TMainForm& Form) {
  TMvkList* Pictures = Form.CanvasP->DocLists[lkImages];
  if (Pictures == nullptr || Form.PickedEntity2 == nullptr) return nullptr;
  for (int i = 0; i < Pictures->Count(); ++i) {
    // PickedEntity2 is compared as a bare address and used as a picture only after it is found in
    // the list, because the picture may have left the drawing since it was touched.
    if (Pictures->Item(i) == Form.PickedEntity2) return dynamic_cast<TMvkImage*>(Form.PickedEntity2);
  }
  return nullptr;
}

// Closes the undo step only when something was logged, so a choice without effect, such as
// aligning pictures already in line, adds no step.
void Changed(TMainForm& Form, bool Logged, const char* Label) {
  if (Logged) Form.CommitUndo(QString::fromUtf8(Label));
  Form.CanvasP->Invalidate();
}

void EditPicture(TMainForm& Form) {
  TMvkImage* Picture = TouchedPicture(Form);
  if (Picture == nullptr) return;
  const QString Program = PictureEditorProgram();
  const QString File = mvk::Cp932ToQString(Picture->FileName);
  // The watch is started only after the editor was; a failed start leaves an earlier watch
  // running.
  if (!StartPictureEditor(Program, File)) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("画像編集ソフトを起動できません\n%1").arg(Program));
    return;
  }
  WatchOf(Form).Watch.Start(File);
}

void ChooseEditor() {
  TFileDialogRequest Request;
  Request.Caption = QStringLiteral("画像編集ソフト指定");
  Request.Filter = QStringLiteral("実行ﾌｧｲﾙ|*");
  const QStringList Chosen = RunFileDialog(Request);
  // A cancelled dialog gives an empty list and leaves the stored editor alone.
  if (Chosen.isEmpty()) return;
  if (!SetPictureEditorProgram(Chosen.front())) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("設定を書き込めません"));
  }
}

void DeletePictures(TMainForm& Form) {
  TMvkImage* Touched = TouchedPicture(Form);
  // Settled before the deletion, which hides the grips and takes the pictures out of the list that
  // TouchedPicture searches. A touched picture that is not selected stays in the drawing and stays
  // touched.
  const bool TouchedGoes = Touched != nullptr && Touched->State == stSelected;
  const int Gone = DeleteSelectedPictures(*Form.CanvasP);
  if (Gone == 0) return;
  if (TouchedGoes) {
    // Both copies of the pointer are cleared, so that neither the form nor the command state goes
    // on naming a deleted picture.
    Form.PickedEntity2 = nullptr;
    Form.Command().PickedEntity2 = nullptr;
  }
  Form.UpdateCounters(-Gone, lkImages);
  Changed(Form, true, "画像削除");
}

void ToFront(TMainForm& Form) {
  if (TMvkImage* Picture = TouchedPicture(Form)) Picture->BringToFront();
}

using TMenuActions = std::map<QAction*, std::function<void()>>;

// Fills Actions along with the submenu. The actions belong to the submenu and that to Menu, so the
// map's keys are good only while Menu lives.
void AddSubmenu(QMenu& Menu, const char* Title, std::initializer_list<std::pair<const char*, std::function<void()>>> Items,
                TMenuActions& Actions) {
  QMenu* Sub = Menu.addMenu(QString::fromUtf8(Title));
  for (const auto& [Caption, Action] : Items) Actions[Sub->addAction(QString::fromUtf8(Caption))] = Action;
}

}  // namespace picture_menu

using namespace picture_menu;

void RunPicturePopup(TMainForm& Form, QPoint GlobalPos) {
  QMenu Menu(&Form);
  TMenuActions Actions;
  TMvkCanvas& Canvas = *Form.CanvasP;
  // Returns the function to run later. Horizontal and Tag are captured by value because the inner
  // function outlives this call; the form and canvas are references that last beyond the popup.
  const auto Align = [&Form, &Canvas](bool Horizontal, int Tag) {
    return [&Form, &Canvas, Horizontal, Tag] {
      Changed(Form, AlignSelectedPictures(Canvas, Horizontal, Tag), "画像整列");
    };
  };
  const auto Turn = [&Form, &Canvas](int Kind) {
    return [&Form, &Canvas, Kind] { Changed(Form, TurnFirstSelectedPicture(Canvas, Kind), "画像回転"); };
  };
  Actions[Menu.addAction(QStringLiteral("プロパティ"))] = [&Form] {
    Form.RunUtilityDialog(kPicturePropertiesMode);
  };
  AddSubmenu(Menu, "編集", {{"画像編集", [&Form] { EditPicture(Form); }}, {"編集ソフトの指定", ChooseEditor}},
             Actions);
  Actions[Menu.addAction(QStringLiteral("削除"))] = [&Form] { DeletePictures(Form); };
  Actions[Menu.addAction(QStringLiteral("前面に移動"))] = [&Form] { ToFront(Form); };
  AddSubmenu(Menu, "水平整列",
             {{"上端で揃える", Align(true, 0)}, {"中央で揃える", Align(true, 1)}, {"下端で揃える", Align(true, 2)}},
             Actions);
  AddSubmenu(Menu, "垂直整列",
             {{"左端で揃える", Align(false, 0)}, {"中央で揃える", Align(false, 1)}, {"右端で揃える", Align(false, 2)}},
             Actions);
  AddSubmenu(Menu, "回転", {{"右９０°", Turn(1)}, {"左９０°", Turn(3)}, {"１８０°", Turn(2)}}, Actions);
  // PopupChooser, when set, picks the item in place of the shown menu. A menu closed without a
  // choice gives null, which is no key of Actions, so nothing runs.
  QAction* Chosen = Form.PopupChooser ? Form.PopupChooser(Menu, GlobalPos) : Menu.exec(GlobalPos);
  // The item runs once the menu is closed, so that a dialog it opens is
  // not shown over a menu still on the screen.
  if (const auto Found = Actions.find(Chosen); Found != Actions.end()) Found->second();
}
