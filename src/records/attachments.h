#pragma once
// Pictures and documents of an asset, stored whole in sbzl: listing (never the blobs), adding
// with a size limit, reading one blob, saving a download, the private folder documents are
// opened from, and the quarter turns of the picture viewer. No widgets.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

inline const QString kPictureKind = QStringLiteral("资产图片");
inline const QString kDocumentKind = QStringLiteral("资产文件");
// Files above this size are refused rather than read whole into memory.
inline constexpr qint64 kMaxAttachmentBytes = 50LL * 1024 * 1024;

// Icon slots of the attachment lists.
enum IconSlot { SpreadsheetIcon = 0, DocumentIcon, PresentationIcon, PdfIcon, PictureIcon, OtherIcon };
// The icon of a document by its stored extension: the first substring test of the upper-cased
// extension that holds (XLS, DOC, PPT, a picture kind, PDF), otherwise "other".
IconSlot DocumentIconSlot(const QString &extension);

struct AttachmentItem {
    int id = 0;
    QString name;      // mc
    QString extension; // wjm
};
// The attachments of one kind of an asset, in table order; false after an SQL error.
[[nodiscard]] bool ListAttachments(int assetId, const QString &kind, QList<AttachmentItem> &items);

// Adds a file as an attachment of the asset. A picture must load as an image. Refuses (with
// a message) a file that is too large, unreadable or, for a picture, no image. Returns the
// new row's id, 0 when nothing was written.
int AddAttachment(int assetId, const QString &kind, const QString &path);
// The stored content; false after an SQL error or when the row is gone.
[[nodiscard]] bool ReadAttachment(int id, QByteArray &content);
[[nodiscard]] bool DeleteAttachment(int id);

// The file a download goes to: the chosen name, with the stored extension appended when the
// chosen file name has no dot.
QString DownloadTarget(const QString &chosen, const QString &extension);
// Writes the content to the target; an empty content writes nothing and returns false.
bool WriteDownload(const QString &target, const QByteArray &content);

// The private folder of this run that documents and pictures are opened from.
QString ViewFolder();
// Where a stored file name is written for viewing: its base name only, inside the folder, so
// a name such as "..\evil.txt" or "../x" cannot leave it.
QString ViewPath(const QString &folder, const QString &storedName);
// Writes the content for viewing and returns its path, or an empty text when it failed.
QString WriteForViewing(const QString &storedName, const QByteArray &content);

// Quarter turns: a w × h image becomes h × w; clockwise (x, y) goes to (h − 1 − y, x),
// counter-clockwise to (y, w − 1 − x).
QImage RotateClockwise(const QImage &source);
QImage RotateCounterClockwise(const QImage &source);
