// The standard file dialogs and the file browser's stand-in.

#include "mainwindow/FileDialogBrowser.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/UiServices.h"

namespace {

// The first extension a name filter lists ("DXF形式 (*.dxf)" -> "dxf").
QString FirstExtension(const QString& NameFilter) { return NameFilterExtensions(NameFilter).value(0); }

struct TBrowseMode {
  QString Caption;
  QString Filter;
  bool Save;
  bool MultiSelect;
};

const QString kMvkTypes = QStringLiteral("Mvk形式|*.mvk|Jwc形式|*.jwc");
const QString kWorkGroupTypes = QStringLiteral("ﾜｰｸｸﾞﾙｰﾌﾟ|*.mvg");

// What the browser shows in each mode: its caption and the file types it lists.
TBrowseMode ModeOf(int Mode) {
  switch (Mode) {
    case 9: return {QStringLiteral("名前を付けて保存"), kMvkTypes, true, false};
    case 10: return {QStringLiteral("ＪＷＣ外部変形バッチを指示"), QStringLiteral("バッチファイル|*.bat"), false, false};
    case 21: return {QStringLiteral("ワークグループを開く"), kWorkGroupTypes, false, false};
    case 22: return {QStringLiteral("ワークグループに名前を付けて保存"), kWorkGroupTypes, true, false};
    case -1:
      return {QStringLiteral("新規に開く"),
              QStringLiteral("全ての図面|*.mvk;*.jwc;*.mvg|") + kMvkTypes + QLatin1Char('|') + kWorkGroupTypes +
                  QStringLiteral("|ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙ|*.$vk"),
              false, true};
    default: return {QStringLiteral("合成ファイルを開く"), kMvkTypes, false, true};
  }
}

// How the file dialogs show a modification time: "2024/05/01 09:05".
QString FileDialogDateText(const QDateTime& Time) {
  return Time.isValid() ? Time.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
}

// The columns of the dialog's detail view (QFileSystemModel's).
enum : int { kFileDialogNameColumn = 0, kFileDialogSizeColumn = 1, kFileDialogDateColumn = 3 };

// Qt writes the sizes and dates of the detail view in the system's locale,
// which is English where the user has not set Japanese ("13 Dec 2026",
// "0 bytes"); these are written the way the program writes them. Sorting
// still goes to the file system model, by the numbers and times.
class TFileDialogJapaneseColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& Index, int Role) const override {
    const auto* Files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (Role != Qt::DisplayRole || Files == nullptr) return QIdentityProxyModel::data(Index, Role);
    const QModelIndex Source = mapToSource(Index);
    if (Index.column() == kFileDialogSizeColumn) return FileDialogSizeText(*Files, Source);
    if (Index.column() == kFileDialogDateColumn) return FileDialogDateText(Files->lastModified(Source));
    return QIdentityProxyModel::data(Index, Role);
  }

 private:
  static QString FileDialogSizeText(const QFileSystemModel& Files, const QModelIndex& Source) {
    if (Files.isDir(Source)) return QString();
    return QLocale(QLocale::Japanese, QLocale::Japan)
        .formattedDataSize(Files.size(Source), 1, QLocale::DataSizeTraditionalFormat);
  }
};

}  // namespace

void ShowFileDialogInJapanese(QFileDialog& Dialog) {
  Dialog.setProxyModel(new TFileDialogJapaneseColumns(&Dialog));
  // Qt sizes the columns for English dates and kinds; the size, kind and
  // date columns take what their texts need, the name column the rest.
  if (auto* View = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* Header = View->header();
    for (int Column = kFileDialogSizeColumn; Column <= kFileDialogDateColumn; ++Column) {
      Header->setSectionResizeMode(Column, QHeaderView::ResizeToContents);
    }
    Header->setSectionResizeMode(kFileDialogNameColumn, QHeaderView::Stretch);
  }
  // The places on the left ("コンピュータ", the home folder) are cut at
  // Qt's width for the English names.
  if (auto* Places = Dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
    const int Needed = static_cast<QAbstractItemView*>(Places)->sizeHintForColumn(0) + 2 * Places->frameWidth() +
                       Places->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Places);
    Places->setMinimumWidth(std::max(Places->minimumWidth(), Needed));
  }
}

QStringList NameFilterExtensions(const QString& NameFilter) {
  static const QRegularExpression Pattern(QStringLiteral("\\*\\.([^ ;)*?]+)"));
  QStringList Extensions;
  for (QRegularExpressionMatchIterator It = Pattern.globalMatch(NameFilter); It.hasNext();) {
    Extensions << It.next().captured(1);
  }
  return Extensions;
}

QStringList QtNameFilters(const QString& Filter) {
  const QStringList Parts = Filter.split(QLatin1Char('|'));
  QStringList Filters;
  for (int i = 0; i + 1 < Parts.size(); i += 2) {
    const QString Description = Parts[i].trimmed();
    const QString Patterns = Parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    // "DXF形式(*.dxf)" already names its patterns; Qt reads the last brackets.
    if (Description.endsWith(QLatin1Char('(') + Patterns + QLatin1Char(')'))) {
      Filters << Description;
    } else {
      Filters << Description + QStringLiteral(" (") + Patterns + QLatin1Char(')');
    }
  }
  return Filters;
}

void OfferFile(QFileDialog& Dialog, const QString& Path) {
  if (Path.isEmpty()) return;
  if (!QDir::isAbsolutePath(Path)) return Dialog.selectFile(Path);
  QString Folder = QFileInfo(Path).absolutePath();
  while (!QFileInfo(Folder).isDir() && !QDir(Folder).isRoot()) Folder = QFileInfo(Folder).absolutePath();
  Dialog.setDirectory(Folder);
  Dialog.selectFile(QDir(Folder).relativeFilePath(Path));
}

namespace {

// The sources installed, the latest last, each with the last folder chosen
// while it was; the first entry stands for no source.
struct TFolderSource {
  const TFileDialogFolderSource* Owner = nullptr;
  std::function<QString()> Source;
  QString Last;
};

std::vector<TFolderSource>& FolderSources() {
  static std::vector<TFolderSource> Sources(1);
  return Sources;
}

QString& LastFolder() { return FolderSources().back().Last; }

}  // namespace

bool AskReplaceFile(const QString& Path) {
  return mvk::AskYesNo(Path + QStringLiteral(" ファイルは既に存在します。上書きしますか？")) == mvk::mrYes;
}

QString SaveNameWithExtension(const QString& Typed, const QStringList& Filters, const QString& Chosen) {
  QStringList Offered;
  for (const QString& F : Filters) Offered << NameFilterExtensions(F);
  const QString Added = FirstExtension(Chosen.isEmpty() ? Filters.value(0) : Chosen);
  if (Offered.isEmpty() || Added.isEmpty()) return Typed;
  if (Offered.contains(QFileInfo(Typed).suffix(), Qt::CaseInsensitive)) return Typed;
  return Typed + QLatin1Char('.') + Added;
}

QString LastFileDialogFolder() { return LastFolder(); }

void NoteFileDialogFolder(const QString& Folder) {
  if (!Folder.isEmpty()) LastFolder() = Folder;
}

QString FileDialogStartFolder() {
  if (const std::function<QString()>& Source = FolderSources().back().Source) {
    if (const QString Folder = Source(); !Folder.isEmpty() && QFileInfo(Folder).isDir()) return Folder;
  }
  if (QFileInfo(LastFolder()).isDir()) return LastFolder();
  return QDir::homePath();
}

TFileDialogFolderSource::TFileDialogFolderSource(std::function<QString()> Source) {
  FolderSources().push_back({this, std::move(Source), QString()});
}

// Windows may go in any order: each takes its own source away.
TFileDialogFolderSource::~TFileDialogFolderSource() {
  std::vector<TFolderSource>& Sources = FolderSources();
  std::erase_if(Sources, [this](const TFolderSource& S) { return S.Owner == this; });
}

QStringList RunFileDialog(const TFileDialogRequest& Request, QString* ChosenFilter) {
  QFileDialog Dialog;
  // The platform's own dialog cannot be shown through the modal hook.
  Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ShowFileDialogInJapanese(Dialog);
  Dialog.setWindowTitle(Request.Caption);
  const QStringList Filters = QtNameFilters(Request.Filter);
  if (!Filters.isEmpty()) Dialog.setNameFilters(Filters);
  Dialog.setDirectory(Request.Folder.isEmpty() ? FileDialogStartFolder() : Request.Folder);
  if (Request.Save) {
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    // The name is settled, and its replacement asked about, once the
    // dialog gave back what was typed: Qt would ask about the typed name
    // before an extension is added.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  } else {
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(Request.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  OfferFile(Dialog, Request.FileName);
  for (;;) {
    if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return {};
    // A typed name that the view does not list (another type than the filter
    // shows, a file still to be made) comes back joined to the folder as
    // typed, "./" and "../" included; a file is always named by its clean path.
    QStringList Files = Dialog.selectedFiles();
    for (QString& File : Files) File = QDir::cleanPath(File);
    if (Files.isEmpty()) return {};
    if (ChosenFilter != nullptr) *ChosenFilter = Dialog.selectedNameFilter();
    if (Request.Save) {
      Files = {SaveNameWithExtension(Files.first(), Filters, Dialog.selectedNameFilter())};
      const QFileInfo Target(Files.first());
      const bool Replaces = Target.exists() || Target.isSymLink();
      if (Replaces && !(Request.MayReplace ? Request.MayReplace(Files.first()) : AskReplaceFile(Files.first()))) {
        OfferFile(Dialog, Files.first());
        continue;
      }
    }
    NoteFileDialogFolder(QFileInfo(Files.first()).absolutePath());
    return Files;
  }
}

bool TFileDialogBrowser::Browse(const TBrowseRequest& Request, TBrowseResult& Result) {
  const TBrowseMode Mode = ModeOf(Request.Mode);
  TFileDialogRequest Dialog;
  Dialog.Caption = Mode.Caption;
  Dialog.Save = Mode.Save;
  Dialog.MultiSelect = Mode.MultiSelect;
  Dialog.Filter = Mode.Filter;
  Dialog.Folder = Request.Folder;
  if (Mode.Save) Dialog.FileName = Request.FileName;
  const QStringList Files = RunFileDialog(Dialog);
  Result.ViewMode = Request.ViewType;
  if (Files.isEmpty()) return false;
  Result.Files = Files;
  Result.Memo = Request.Memo;
  return true;
}
