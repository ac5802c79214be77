#pragma once
// A started main window whose file browser is a script: each Browse call is
// recorded and answered from a queue (a result, or nullopt for Cancel).
// Small drawings are written straight with a file component, and the recent
// lists are read from and written to the private registry store.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <deque>
#include <optional>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "files/MvkFileCtrl.h"
#include "tests/mainwindow/MainFormFixture.h"

class TScriptedBrowser : public TBrowserService {
 public:
  bool Browse(const TBrowseRequest& Request, TBrowseResult& Result) override {
    Requests.push_back(Request);
    if (Answers.empty()) {
      ADD_FAILURE() << "file browser shown in mode " << Request.Mode << " with no answer queued";
      return false;
    }
    const std::optional<TBrowseResult> Answer = Answers.front();
    Answers.pop_front();
    if (!Answer) return false;
    Result = *Answer;
    return true;
  }
  TScriptedBrowser& Choose(const QStringList& Files, const QString& Memo = QString(), int View = 1) {
    Answers.push_back(TBrowseResult{Files, Memo, View});
    return *this;
  }
  TScriptedBrowser& Cancel() {
    Answers.push_back(std::nullopt);
    return *this;
  }

  std::vector<TBrowseRequest> Requests;
  std::deque<std::optional<TBrowseResult>> Answers;
};

class OpenSaveTest : public MainFormTest {
 protected:
  void TearDown() override {
    if (Browser != nullptr) {
      EXPECT_TRUE(Browser->Answers.empty())
          << Browser->Answers.size() << " browser answer(s) never asked for";
    }
    MainFormTest::TearDown();
  }

  // A started window with the scripted browser in place of its own.
  TMainForm& StartedWithBrowser(const QStringList& Arguments = {}) {
    TMainForm& F = Started(Arguments);
    auto Scripted = std::make_unique<TScriptedBrowser>();
    Browser = Scripted.get();
    F.Services().Browsers = std::move(Scripted);
    return F;
  }

  // A native drawing of Lines lines (and one paint when WithPaint) at
  // Name under the test folder.
  QString WriteDrawing(const QString& Name, int Lines = 1, bool WithPaint = false) {
    const QString Path = Dir.filePath(Name);
    QDir().mkpath(QFileInfo(Path).absolutePath());
    TMvkWorkData Doc(QFileInfo(Path).fileName().toStdString(), Path.toStdString());
    for (int i = 0; i < Lines; ++i) AddLine(Doc, static_cast<float>(i));
    if (WithPaint) AddPaint(Doc);
    TMvkFileCtrl Ctrl;
    EXPECT_TRUE(Ctrl.WriteDrawing(Path, true, Doc)) << Ctrl.LastError().toStdString();
    return Path;
  }

  static void AddLine(TMvkWorkData& Doc, float Y) {
    Doc.Lists[lkLines]->InsertData(
        std::make_unique<TMvkLine>(TFPoint{10, 10 + Y}, 0, TFPoint{100, 50 + Y}, 1, 1, stNormal, 0, 0));
  }
  static void AddPaint(TMvkWorkData& Doc) {
    auto Paint = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{20, 20}, 0, 0x0000FF, stNormal, 0, 0);
    const TFPoint Corners[] = {{0, 0}, {20, 0}, {20, 20}};
    for (int i = 0; i < 3; ++i) {
      Paint->AppendBoundary(
          std::make_unique<TMvkLine>(Corners[i], 0, Corners[(i + 1) % 3], 1, 1, stNormal, 0, 0));
    }
    Doc.Lists[lkPaints]->InsertData(std::move(Paint));
  }

  static int EntityCount(const TMvkWorkData& Doc) {
    int Count = 0;
    for (const auto& List : Doc.Lists) Count += List->Count();
    return Count;
  }

  static QString ValueName(bool Groups, int Index) {
    return Groups ? mvksettings::RecentGroupValueName(Index) : mvksettings::RecentFileValueName(Index);
  }
  // "Recent File List" values File0.. (or Group0..), up to the first empty one.
  QStringList RecentList(bool Groups = false) {
    QStringList List;
    auto Reg = OpenStoreKey(mvksettings::kRecentKey);
    if (!Reg) return List;
    const int Count = Groups ? mvksettings::kRecentGroupCount : mvksettings::kRecentFileCount;
    for (int i = 0; i < Count; ++i) {
      const QString Name = ValueName(Groups, i);
      const QString Value = Reg->ReadString(Name).value_or(QString());
      if (Value.isEmpty()) break;
      List << Value;
    }
    return List;
  }
  void SetRecentList(const QStringList& List, bool Groups = false) {
    auto Reg = OpenStoreKey(mvksettings::kRecentKey, true);
    ASSERT_TRUE(Reg);
    const int Count = Groups ? mvksettings::kRecentGroupCount : mvksettings::kRecentFileCount;
    for (int i = 0; i < Count; ++i) {
      const QString Name = ValueName(Groups, i);
      Reg->WriteString(Name, i < List.size() ? List[i] : QString());
    }
  }

  static QByteArray FileBytes(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }
  static QStringList TabTexts(const TMainForm& F) {
    QStringList Texts;
    for (int i = 0; i < F.FilesTC->count(); ++i) Texts << F.FilesTC->tabText(i);
    return Texts;
  }

  TScriptedBrowser* Browser = nullptr;
};

