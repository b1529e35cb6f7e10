/*
 * Stores files as rows of sbzl, reads them back and writes them out as downloads or for viewing.
 * The content column nr is fetched by ReadAttachment alone, and the bytes it returns suit both
 * WriteDownload and WriteForViewing. Both write through QSaveFile, so a failed write does not
 * leave a half-written target. The picture turns at the end are independent of the table and work
 * on images in memory.
 */
#include "attachments.h"

#include "dblink.h"
#include "publicfun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

IconSlot DocumentIconSlot(const QString &extension)
{
    // Substring tests cover the variants and the leading dot: ".xlsx" becomes ".XLSX" and contains
    // "XLS".
    const QString upper = extension.toUpper();
    if (upper.contains(QLatin1String("XLS")))
        return SpreadsheetIcon;
    if (upper.contains(QLatin1String("DOC")))
        return DocumentIcon;
    if (upper.contains(QLatin1String("PPT")))
        return PresentationIcon;
    for (const char *picture : {"JPG", "BMP", "PNG", "GIF", "TIF"})
        if (upper.contains(QLatin1String(picture)))
            return PictureIcon;
    if (upper.contains(QLatin1String("PDF")))
        return PdfIcon;
    return OtherIcon;
}

bool ListAttachments(int assetId, const QString &kind, QList<AttachmentItem> &items)
{
    // Cleared before the query, so the caller holds no items of another asset after an error.
    items.clear();
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select id, mc, wjm from sbzl where sbid=? and flmc=? order by id"), {assetId, kind}))
        return false;
    while (query.next())
        items.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
    return true;
}

int AddAttachment(int assetId, const QString &kind, const QString &path)
{
    const QFileInfo info(path);
    // The size is tested before anything is read. A missing file reports size 0, passes here and
    // is refused by the open below.
    if (info.size() > kMaxAttachmentBytes) {
        ShowInfo(QStringLiteral("文件超过 %1 MB，无法保存！").arg(kMaxAttachmentBytes / (1024 * 1024)));
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfo(QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(path)));
        return 0;
    }
    const QByteArray content = file.readAll();
    // The image is decoded only as a test; the row receives the file's original bytes.
    if (kind == kPictureKind && QImage::fromData(content).isNull()) {
        ShowInfo(QStringLiteral("该文件不是有效的图片！"));
        return 0;
    }
    const QString suffix = info.suffix();
    QSqlQuery query(dm->ADOC);
    // The extension is stored with its dot, as DownloadTarget appends it unchanged: "plan.tar.gz"
    // gives wjm ".gz" and mc "plan.tar.gz". A name without suffix stores a null string.
    if (!dm->OpenQuery(query, QStringLiteral("insert into sbzl (sbid, flmc, wjm, mc, nr) values (?,?,?,?,?)"),
                       {assetId, kind, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix, info.fileName(), content}))
        return 0;
    return query.lastInsertId().toInt();
}

bool ReadAttachment(int id, QByteArray &content)
{
    QSqlQuery query(dm->ADOC);
    // An SQL error and a missing row give the same result, and content keeps its former value in
    // both cases.
    if (!dm->OpenQuery(query, QStringLiteral("select nr from sbzl where id=?"), {id}) || !query.next())
        return false;
    content = query.value(0).toByteArray();
    return true;
}

bool DeleteAttachment(int id)
{
    DbTransaction transaction(dm->ADOC);
    return transaction.active() && dm->ExecSql(QStringLiteral("delete from sbzl where id=?"), {id}) && transaction.commit();
}

QString DownloadTarget(const QString &chosen, const QString &extension)
{
    // Only the file name is searched for a dot, so one in a folder name does not count:
    // "/v1.2/report" with ".pdf" becomes "/v1.2/report.pdf", while "report.v2" stays as chosen.
    return QFileInfo(chosen).fileName().contains(QLatin1Char('.')) ? chosen : chosen + extension;
}

bool WriteDownload(const QString &target, const QByteArray &content)
{
    if (content.isEmpty())
        return false;
    QSaveFile file(target);
    // The target is replaced only by commit, so after a short or failed write an existing file
    // keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        ShowInfo(QStringLiteral("文件保存失败：%1").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    return true;
}

QString ViewFolder()
{
    // One private folder per run (mode 0700), removed when the program ends.
    static std::unique_ptr<QTemporaryDir> folder;
    // A folder that could not be created is tried again at the next call.
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qksoft-view-XXXXXX"));
    return folder->isValid() ? folder->path() : QString();
}

QString ViewPath(const QString &folder, const QString &storedName)
{
    QString name = storedName;
    // Backslashes are turned first so that Windows paths split on any platform. Trimming comes
    // before the tests, so ".. " is caught as well, and "docs\" leaves an empty name that becomes
    // "attachment".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1).trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("attachment");
    return QDir(folder).filePath(name);
}

QString WriteForViewing(const QString &storedName, const QByteArray &content)
{
    const QString folder = ViewFolder();
    if (folder.isEmpty())
        return QString();
    const QString path = ViewPath(folder, storedName);
    QSaveFile file(path);
    // Fails without a message, unlike WriteDownload, so the caller has to test for an empty path.
    // A second file of the same base name replaces the first.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return QString();
    return path;
}

namespace {
// Copies each pixel to the place `map` gives for it. The map must reach every point of the h × w
// result exactly once, because a new QImage starts with undefined pixels.
template <typename Map>
QImage turn(const QImage &source, Map map)
{
    // One fixed 32-bit format lets both images be addressed as rows of QRgb, whatever the source's
    // depth.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width();
    const int h = src.height();
    QImage out(h, w, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QPoint to = map(x, y, w, h);
            reinterpret_cast<QRgb *>(out.scanLine(to.y()))[to.x()] = line[x];
        }
    }
    return out;
}
} // namespace

QImage RotateClockwise(const QImage &source)
{
    // In a 3 × 2 image the top left (0, 0) goes to (1, 0), the top right of the 2 × 3 result.
    return turn(source, [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); });
}

QImage RotateCounterClockwise(const QImage &source)
{
    // In a 3 × 2 image the top right (2, 0) goes to (0, 0) and the top left to (0, 2).
    return turn(source, [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); });
}
