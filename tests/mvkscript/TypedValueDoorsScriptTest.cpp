// The runner takes what the window takes. After a drawing of each format
// the program reads was opened (the program's own list of formats, each
// opened the way the runner opens it: from the command line or through the
// file menu's dialogs), values are typed into each kind of field that takes
// a typed value: the menu panel's number field asking for one number (a
// circle's radius) and for two (a rectangle's size), and a coordinate cell
// of the survey point table. Each value must be taken or refused exactly
// as the program's own reading of that text says (the panel's
// JudgeTypedNumbers, the table's survey::ParseTypedNumber), in the suite's
// decimal-comma locale as in any.

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileFormats.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "survey/SurveyText.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tests/support/Fixtures.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

// A drawing of each format the program reads; a format added later fails
// the test until it has one here.
const std::map<QString, std::string>& FixtureOfFormat() {
  static const std::map<QString, std::string> Fixtures = {
      {QStringLiteral(".mvk"), "mvk/every-kind-v260.mvk"}, {QStringLiteral(".$vk"), "mvk/every-kind-v260.mvk"},
      {QStringLiteral(".jwc"), "jwc/win.jwc"},             {QStringLiteral(".dxf"), "dxf/square.dxf"},
      {QStringLiteral(".sfc"), "sxf/every-kind.sfc"},      {QStringLiteral(".p21"), "sxf/morvek-written.p21"},
  };
  return Fixtures;
}

// A number field and the way to it from anywhere.
struct TNumberField {
  const char* Name;
  const char* Reach;
};

const std::vector<TNumberField> kNumberFields = {
    {"円 半径", "category 19\ncategory 21\nitem 3\n"},
    {"矩形 指定寸法(X ,Y)", "category 19\ncategory 7\nitem 3\n"},
};

// What users type: plain and decimal-comma numbers, a sign, a zero, a
// power of ten, one number too many, no number.
const std::vector<QString> kNumberTexts = {"10",  "12.5", "12,5", "-3",       "0",
                                           "1e3", "abc",  "10,20", "10,20,30"};
const std::vector<QString> kCoordinateTexts = {"100.5", "100,5", "-20", "1e3", "abc", "1.2.3"};

// What each case opens: a new drawing (empty), and the drawing of each
// format of the table (its extension).
std::vector<QString> OpenedFormats() {
  std::vector<QString> Opened{QString()};
  for (const auto& Format : FixtureOfFormat()) Opened.push_back(Format.first);
  return Opened;
}

class TypedValueDoors : public ::testing::TestWithParam<QString> {
 protected:
  void SetUp() override { Env.Apply(); }

  // A window with File opened (a new drawing when empty).
  bool Start(const QString& File) {
    Session.reset();
    Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
    QString Error;
    if (!Session->Start(File, Error)) {
      ADD_FAILURE() << File.toStdString() << ": " << Error.toStdString();
      return false;
    }
    // Each refusal shows its box; the values are judged by what they did.
    Session->ScriptUi().SetBoxesCounted(true);
    return true;
  }

  void TypeIntoNumberFields(const std::string& Opened) {
    TMainForm& Form = Session->Form();
    for (const TNumberField& Field : kNumberFields) {
      for (const QString& Text : kNumberTexts) {
        const std::string Where = Opened + ", " + Field.Name + " <- \"" + Text.toStdString() + "\"";
        Session->Run(QString::fromUtf8(Field.Reach), QStringLiteral("reach"));
        ASSERT_TRUE(Form.MenuP->IsEditVisible()) << Where;
        const int32_t Level = Form.MenuP->MenuLevel;
        const bool WindowTakes = Form.MenuP->JudgeTypedNumbers(Text).Refusal.isEmpty();
        Session->Run(QStringLiteral("type ") + Text, QStringLiteral("type"));
        // Taken, the command goes on from the field's level.
        const bool RunnerTook = Form.MenuP->MenuLevel != Level;
        EXPECT_EQ(RunnerTook, WindowTakes) << Where;
      }
    }
  }

  void TypeIntoSurveyTable(const std::string& Opened) {
    TMainForm& Form = Session->Form();
    for (const QString& Text : kCoordinateTexts) {
      const std::string Where = Opened + ", 測点一覧表 X <- \"" + Text.toStdString() + "\"";
      const std::optional<double> Read = survey::ParseTypedNumber(mvk::QStringToCp932(Text));
      // The first row's point (a new one in a drawing without any) given
      // the value as its X, the table saved and closed.
      Session->Run(QStringLiteral("category 19\ncategory 6\nitem 2\ndialog-cell 1 1 TV\ndialog-cell 1 2 ") + Text +
                       QStringLiteral("\ndialog-cell 1 3 1\ndialog-button 保存終了\nitem 2\n"),
                   QStringLiteral("survey"));
      const bool RunnerTook = Read.has_value() && HasPointAtX(Form, *Read);
      EXPECT_EQ(RunnerTook, Read.has_value()) << Where;
      // The change goes again, by its undo step, for the next value.
      if (RunnerTook) Session->Run(QStringLiteral("category 19\nundo\n"), QStringLiteral("undo"));
    }
  }

  static bool HasPointAtX(TMainForm& Form, double X) {
    for (const auto& Point : *Form.CanvasP->SurveyPoints) {
      if (Point && Point->SurveyX == X) return true;
    }
    return false;
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
};

// Every format the window opens (the formats register as it starts) has a
// drawing in the table.
TEST(TypedValueFormats, EveryFormatTheWindowOpensHasADrawingToOpen) {
  TScriptTestEnv Env;
  Env.Apply();
  TScriptSession Session(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
  QString Error;
  ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  for (const QString& Extension : DrawingFormatExtensions()) {
    EXPECT_EQ(FixtureOfFormat().count(Extension.toLower()), 1u)
        << "no drawing of the format " << Extension.toStdString() << " to open";
  }
}

// A case a format: the cases run side by side in the program's shards.
TEST_P(TypedValueDoors, TheRunnerTakesWhatTheWindowTakesAfterOpening) {
  const QString Extension = GetParam();
  QTemporaryDir Dir;
  QString File;
  if (!Extension.isEmpty()) {
    // Under the format's own extension, wherever the drawing comes from.
    File = Dir.filePath(QStringLiteral("opened") + Extension);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(FixturePath(FixtureOfFormat().at(Extension))), File));
  }
  const std::string Opened = File.isEmpty() ? std::string("a new drawing") : File.toStdString();
  SCOPED_TRACE(Opened);
  if (!Start(File)) return;
  TypeIntoNumberFields(Opened);
  TypeIntoSurveyTable(Opened);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, TypedValueDoors, ::testing::ValuesIn(OpenedFormats()),
                         [](const ::testing::TestParamInfo<QString>& Info) {
                           if (Info.param.isEmpty()) return std::string("NewDrawing");
                           std::string Name = Info.param.mid(1).toStdString();
                           for (char& C : Name) {
                             if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
                           }
                           return Name;
                         });

}  // namespace
