// Attachments and the picture viewer: icons by extension, the private viewing folder, the
// download target, the size limit, quarter turns, zoom and the list tabs as a user uses them.
#include "asset_list.h"
#include "attachments.h"
#include "picture_viewer.h"
#include "records_fixture.h"
#include "test_env.h"
#include "test_registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>

using namespace fixture;

// Small functions on names and images are checked first, then the viewer by itself, then the
// attachment tabs of the asset list. The tab cases need a TestEnv and one asset, which showing the
// list makes current. A file choice is queued in env.seam.fileNames before the call that takes it,
// while messages, questions and opened documents are collected in the same seam. Files are created
// under env.path and compared with what lands in sbzl or on disk.
class TestAttachments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void icons_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("slot");
        QTest::newRow("xlsx") << ".xlsx" << int(SpreadsheetIcon);
        QTest::newRow("docx") << ".docx" << int(DocumentIcon);
        QTest::newRow("ppt") << ".ppt" << int(PresentationIcon);
        // Upper case is matched like lower case.
        QTest::newRow("PDF") << ".PDF" << int(PdfIcon);
        QTest::newRow("png") << ".png" << int(PictureIcon);
        QTest::newRow("jpeg is no JPG") << ".jpeg" << int(OtherIcon);
        QTest::newRow("wav") << ".wav" << int(OtherIcon);
    }
    void icons()
    {
        QFETCH(QString, extension);
        QFETCH(int, slot);
        QCOMPARE(int(DocumentIconSlot(extension)), slot);
    }

    // Everything up to the last separator is dropped, for slashes and backslashes alike. A name
    // made only of dots would still point outside the folder, so it is replaced by a fixed one.
    void viewPathStaysInItsFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "说明书.pdf" << "说明书.pdf";
        QTest::newRow("backslash parent") << "..\\evil.txt" << "evil.txt";
        QTest::newRow("slash parent") << "../x" << "x";
        QTest::newRow("absolute") << "/etc/passwd" << "passwd";
        QTest::newRow("dots only") << ".." << "attachment";
    }
    void viewPathStaysInItsFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = ViewPath(folder.path(), stored);
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QCOMPARE(QFileInfo(path).fileName(), name);
    }

    void downloadTarget()
    {
        // The extension is appended only when the file name itself has no dot. report.old stays as
        // chosen, and the dot in the folder a.b does not count.
        QCOMPARE(DownloadTarget("/tmp/a/report", ".xlsx"), QString("/tmp/a/report.xlsx"));
        QCOMPARE(DownloadTarget("/tmp/a.b/report.old", ".xlsx"), QString("/tmp/a.b/report.old"));
        QCOMPARE(DownloadTarget("/tmp/a.b/report", ".pdf"), QString("/tmp/a.b/report.pdf"));
    }

    void quarterTurns()
    {
        // The sides differ and each pixel has its own colour, so a wrong direction or a mirrored
        // result cannot pass by chance.
        QImage source(3, 2, QImage::Format_ARGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                source.setPixel(x, y, qRgb(x * 50, y * 50, 7));
        const QImage right = RotateClockwise(source);
        QCOMPARE(right.size(), QSize(2, 3));
        QCOMPARE(right.pixel(1, 0), source.pixel(0, 0)); // top-left goes to top-right
        // The bottom-right pixel (2, 1) ends at the bottom left (0, 2).
        QCOMPARE(right.pixel(0, 2), source.pixel(2, 1));
        const QImage left = RotateCounterClockwise(source);
        QCOMPARE(left.size(), QSize(2, 3));
        QCOMPARE(left.pixel(0, 2), source.pixel(0, 0)); // top-left goes to bottom-left
        // A turn to the left must undo a turn to the right pixel by pixel.
        QCOMPARE(RotateCounterClockwise(right), source.convertToFormat(QImage::Format_ARGB32));
    }

    void viewerZoomMovesAndRestores()
    {
        Tfmtpfd viewer;
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        viewer.setPicture(picture, "a.jpg");
        viewer.show();
        const ViewerGeometry start = viewer.viewerGeometry();
        viewer.zoomIn();
        viewer.zoomIn();
        // Two steps of 1.5 multiply to 2.25.
        QCOMPARE(viewer.Scale(), 2.25);
        // The width is rounded up after each step, not once at the end: a width of 3 becomes 5 and
        // then 8, while a single step of 2.25 would give 7.
        QCOMPARE(viewer.picture()->width(), ViewerGeometry::roundUp(ViewerGeometry::roundUp(start.design.width() * 1.5) * 1.5));
        QTest::mouseClick(viewer.findChild<QWidget *>("左移"), Qt::LeftButton);
        // Measuring from the starting x also shows that zooming left the left edge where it was.
        QCOMPARE(viewer.picture()->x(), start.design.x() - 68); // ⌈30 × 2.25⌉
        viewer.RotateClockwise();
        QCOMPARE(viewer.picture()->image().size(), QSize(20, 30));
        QTest::mouseClick(viewer.findChild<QWidget *>("回到原始"), Qt::LeftButton);
        // Going back to the original undoes the move and the zoom together.
        QCOMPARE(viewer.picture()->geometry(), start.design);
        QCOMPARE(viewer.Scale(), 1.0);
    }

    void viewerDragMovesByTheMouseOffset()
    {
        Tfmtpfd viewer;
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        viewer.setPicture(picture, "a.jpg");
        viewer.show();
        const QPoint start = viewer.picture()->pos();
        // The picture is gripped at (10, 10) and pulled to (40, 25), so it must move by (30, 15),
        // and the release must not move it further.
        QTest::mousePress(viewer.picture(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(viewer.picture(), QPoint(40, 25));
        QTest::mouseRelease(viewer.picture(), Qt::LeftButton, {}, QPoint(40, 25));
        QCOMPARE(viewer.picture()->pos(), start + QPoint(30, 15));
        // A cursor left overridden would stay in force for the whole application after the drag.
        QVERIFY(!QApplication::overrideCursor());
    }

    void pictureTabOpensTheViewer()
    {
        TestEnv env;
        insert("sbxx", {{"bh", "A1"}, {"mc", "压力表"}});
        Tfmsbxx list;
        list.show();
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // A real image file is needed here, because a picture attachment that cannot be read as an
        // image is refused.
        QVERIFY(picture.save(env.path("铭牌.jpg")));
        env.seam.fileNames.enqueue(env.path("铭牌.jpg"));
        list.addAttachment(Tfmsbxx::Pictures);
        QCOMPARE(list.pictureList->count(), 1);
        list.pictureList->setCurrentRow(0);
        QString title;
        QSize shown;
        whenModal<Tfmtpfd>([&](Tfmtpfd *viewer) {
            // Title and size are copied while the viewer is open and compared after ViewPicture
            // has returned.
            title = viewer->windowTitle();
            shown = viewer->picture()->image().size();
            viewer->reject();
        });
        list.ViewPicture();
        QCOMPARE(title, QString("图片浏览"));
        QCOMPARE(shown, QSize(4, 3));
    }

    void tabsAddViewDownloadDelete()
    {
        TestEnv env;
        const int asset = insert("sbxx", {{"bh", "A1"}, {"mc", "压力表"}});
        Tfmsbxx list;
        list.show();

        QFile doc(env.path("手册.xlsx"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("sheet bytes");
        doc.close();
        env.seam.fileNames.enqueue(doc.fileName());
        list.addAttachment(Tfmsbxx::Documents);
        QCOMPARE(list.documentList->count(), 1);
        QCOMPARE(list.documentList->item(0)->text(), QString("手册.xlsx"));
        // The extension is stored with its dot, in a column apart from the name.
        QCOMPARE(scalar("select wjm from sbzl where sbid=?", {asset}).toString(), QString(".xlsx"));

        // Viewing writes the file under its own name into the private folder.
        insert("sbzl", {{"sbid", asset}, {"flmc", kDocumentKind}, {"mc", "..\\evil.txt"}, {"wjm", ".txt"}, {"nr", QByteArray("x")}});
        // The row was written straight into the table, so the list has to be reloaded before it
        // appears at index 1.
        list.LoadDocumentList();
        list.documentList->setCurrentRow(1);
        list.ViewDocument();
        QCOMPARE(env.seam.documents.size(), 1);
        // The stored name points to a parent folder, yet the file must land directly in the
        // viewing folder.
        QCOMPARE(QFileInfo(env.seam.documents[0]).absolutePath(), QFileInfo(ViewFolder()).absoluteFilePath());
        QCOMPARE(QFileInfo(env.seam.documents[0]).fileName(), QString("evil.txt"));

        // Download: the extension appended to a name without a dot.
        list.documentList->setCurrentRow(0);
        // The chosen name has no dot, so the bytes are expected in copy.xlsx.
        env.seam.fileNames.enqueue(env.path("copy"));
        list.DownloadAttachment(Tfmsbxx::Documents);
        QFile copy(env.path("copy.xlsx"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("sheet bytes"));

        // An empty blob writes nothing and says nothing.
        insert("sbzl", {{"sbid", asset}, {"flmc", kDocumentKind}, {"mc", "空.doc"}, {"wjm", ".doc"}, {"nr", QByteArray("")}});
        list.LoadDocumentList();
        list.documentList->setCurrentRow(2);
        // Removes the messages collected so far, so the later check for silence concerns this
        // download alone.
        env.seam.clear();
        env.seam.fileNames.enqueue(env.path("empty"));
        list.DownloadAttachment(Tfmsbxx::Documents);
        QVERIFY(!QFile::exists(env.path("empty.doc")));
        QVERIFY(env.seam.infos.isEmpty());

        list.documentList->setCurrentRow(0);
        list.deleteAttachment(Tfmsbxx::Documents);
        QCOMPARE(env.seam.questions, QStringList{"确定要删除该资料[手册.xlsx]吗"});
        QCOMPARE(env.seam.infos, QStringList{"删除成功！"});
        // Three documents were listed; evil.txt and 空.doc remain.
        QCOMPARE(list.documentList->count(), 2);
    }

    void messagesWithoutSelectionAndRefusedFiles()
    {
        TestEnv env;
        insert("sbxx", {{"bh", "A1"}, {"mc", "压力表"}});
        Tfmsbxx list;
        list.show();
        list.ViewPicture();
        list.deleteAttachment(Tfmsbxx::Pictures);
        // The two messages differ only in their final punctuation mark, and both spellings are
        // expected exactly.
        QCOMPARE(env.seam.infos, (QStringList{"请选择正确的数据。", "请选择正确的数据！"}));
        env.seam.clear();

        // Not a picture, and a file over the limit: refused, nothing written.
        QFile fake(env.path("fake.jpg"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // The extension is right but the content is not, so the refusal has to come from reading
        // the file.
        fake.write("not an image");
        fake.close();
        QFile huge(env.path("huge.pdf"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing data; one byte over the limit is the
        // smallest size that must be refused.
        QVERIFY(huge.resize(kMaxAttachmentBytes + 1));
        huge.close();
        env.seam.fileNames.enqueue(fake.fileName());
        list.addAttachment(Tfmsbxx::Pictures);
        env.seam.fileNames.enqueue(huge.fileName());
        list.addAttachment(Tfmsbxx::Documents);
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(env.seam.infos[1].contains("50 MB"));
        // Each refusal gives one message, and neither leaves a row behind.
        QCOMPARE(count("sbzl"), 0);
    }
};

QK_TEST(TestAttachments)
#include "test_attachments.moc"
