/*
 * Maps failure codes to fixed Japanese sentences through two independent switches that keep no
 * state. The save code picks between them: a nonzero errno goes to the first, and only when the
 * call left errno at zero does the device's own error go to the second. Each path returns a
 * non-empty text, and must keep doing so, because TWriteGuard::Failed takes an empty FirstError to
 * mean that no write failed.
 */
#include "platform/SafeSaveFileErrors.h"

#include <cerrno>

namespace mvk {

QString SystemErrorText(int Errno) {
  switch (Errno) {
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限を超えました。");
    // OpenTemporary also passes EACCES itself, for an existing target that is not writable.
    case EACCES:
    case EPERM: return QStringLiteral("書き込む権限がありません。");
    case EROFS: return QStringLiteral("読み取り専用の場所には書き込めません。");
    // A save creates its file, so a missing file name is no error there; ENOENT then points to a
    // missing folder on the path.
    case ENOENT: return QStringLiteral("フォルダが見つかりません。");
    case ENOTDIR: return QStringLiteral("フォルダの名前が正しくありません。");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります。");
    // A save reports this after eight temporary names in a row were already taken.
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります。");
    case ENOTEMPTY: return QStringLiteral("フォルダが空ではありません。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case EILSEQ: return QStringLiteral("ファイル名に使えない文字が含まれています。");
    case EINVAL: return QStringLiteral("この名前または場所には保存できません。");
    case ELOOP: return QStringLiteral("フォルダのリンクが循環しています。");
    case EMLINK: return QStringLiteral("リンクの数が多すぎます。");
    case EXDEV: return QStringLiteral("別のドライブへは移せません。");
    case EFBIG:
    case EOVERFLOW: return QStringLiteral("ファイルが大きすぎます。");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました。");
    case EBUSY: return QStringLiteral("ファイルがほかのプログラムで使用中です。");
    case ETXTBSY: return QStringLiteral("実行中のプログラムのファイルには書き込めません。");
    case EAGAIN: return QStringLiteral("ファイルが一時的に使えません。しばらくしてからやり直してください。");
    case EINTR: return QStringLiteral("書き込みが中断されました。");
    case ECANCELED: return QStringLiteral("操作が取り消されました。");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます。");
    case ENOMEM: return QStringLiteral("メモリが足りません。");
    case EBADF: return QStringLiteral("ファイルが正しく開かれていません。");
    case EPIPE: return QStringLiteral("書き込み先が閉じられました。");
    case ENXIO:
    case ENODEV: return QStringLiteral("装置が見つかりません。");
    // On Linux ENOTSUP has the same value, so a case of its own would be a duplicate label and not
    // compile.
    case EOPNOTSUPP: return QStringLiteral("この場所ではできない操作です。");
    case ETIMEDOUT: return QStringLiteral("応答がないため時間切れになりました。");
    case ESTALE: return QStringLiteral("ネットワーク上のファイルが無効になりました。開き直してください。");
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENOLINK:
    case ECOMM: return QStringLiteral("ネットワークの接続が切れました。");
    // The number is put in as decimal: an unlisted errno of 200 ends in "エラー番号 200".
    default: return QStringLiteral("ファイルの操作に失敗しました（エラー番号 %1）。").arg(Errno);
  }
}

QString FileDeviceErrorText(QFileDevice::FileError Error) {
  switch (Error) {
    case QFileDevice::ReadError: return QStringLiteral("ファイルを読み込めませんでした。");
    case QFileDevice::WriteError: return QStringLiteral("ファイルに書き込めませんでした。");
    case QFileDevice::FatalError: return QStringLiteral("ファイルの操作中に重大なエラーが起きました。");
    case QFileDevice::ResourceError: return QStringLiteral("メモリまたはディスクの空き容量が足りません。");
    case QFileDevice::OpenError: return QStringLiteral("ファイルを開けませんでした。");
    case QFileDevice::AbortError: return QStringLiteral("書き込みが取り消されました。");
    case QFileDevice::TimeOutError: return QStringLiteral("応答がないため時間切れになりました。");
    case QFileDevice::RemoveError: return QStringLiteral("ファイルを削除できませんでした。");
    case QFileDevice::RenameError: return QStringLiteral("ファイルを置き換えられませんでした。");
    case QFileDevice::PositionError: return QStringLiteral("ファイルの書き込み位置を移せませんでした。");
    case QFileDevice::ResizeError: return QStringLiteral("ファイルの大きさを変えられませんでした。");
    case QFileDevice::PermissionsError: return QStringLiteral("ファイルの権限を変えられませんでした。");
    case QFileDevice::CopyError: return QStringLiteral("ファイルをコピーできませんでした。");
    // Both leave the switch for the return below it. Without a default label, the compiler can
    // warn when an enumerator has no case.
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError: break;
  }
  // NoError can get here too, when a call failed but set neither errno nor a device error.
  return QStringLiteral("原因不明のエラーでファイルを保存できませんでした。");
}

}  // namespace mvk
