// The settings file keeps people's text: names, comments, order, and values verbatim.
#include "ini_file.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Exercises IniFile through real files: a test puts raw bytes on disk, lets an IniFile read or
// change them, then compares typed values or the text left in the file. QtTest runs the slots on
// one object, so they share the temporary directory and one file name; write() truncates, which
// gives each test its own content. Results are read back through a separate QFile while the
// IniFile is still alive, so a change must be on disk by the time the writing call returns.
class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The QFile is closed when it leaves scope, so the bytes are flushed before the caller opens
    // an IniFile on the returned path.
    QString write(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("sysfile.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private Q_SLOTS:
    void keepsTextWhenWriting()
    {
        const QString path = write("\xEF\xBB\xBF; 本机设置\n[system]\ndatabase1=D:\\数据\\DB.db\n\n[系统]\n"
                                   "; 默认值\n检定员=张三\n环境温度=25\n\n[RUN]\nZH=a,b;c\n");
        IniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("system"), QStringLiteral("database1")),
                 QStringLiteral("D:\\数据\\DB.db"));
        // Stored as ZH and asked for as zh, so key lookup ignores case. The semicolon inside the
        // value must not start a comment.
        QCOMPARE(ini.ReadString(QStringLiteral("RUN"), QStringLiteral("zh")), QStringLiteral("a,b;c"));
        // Three places a write can land: an existing key is replaced in its line, a new key goes
        // after the last key of its section and before the blank line, and a new section is
        // appended after a blank line.
        QVERIFY(ini.WriteString(QStringLiteral("系统"), QStringLiteral("环境温度"), QStringLiteral("20.5")));
        QVERIFY(ini.WriteString(QStringLiteral("系统"), QStringLiteral("相对湿度"), QStringLiteral("65")));
        QVERIFY(ini.WriteString(QStringLiteral("fmszwd"), QStringLiteral("DBGridEh10"), QStringLiteral("80")));
        QCOMPARE(QString::fromUtf8(read(path)),
                 QStringLiteral("; 本机设置\n[system]\ndatabase1=D:\\数据\\DB.db\n\n[系统]\n"
                                "; 默认值\n检定员=张三\n环境温度=20.5\n相对湿度=65\n\n[RUN]\nZH=a,b;c\n\n"
                                "[fmszwd]\nDBGridEh10=80\n"));
        // A fresh reader sees what was written.
        IniFile again(path);
        QCOMPARE(again.ReadInteger(QStringLiteral("fmszwd"), QStringLiteral("DBGridEh10"), 0), 80);
        QCOMPARE(again.ReadString(QStringLiteral("系统"), QStringLiteral("检定员")), QStringLiteral("张三"));
    }

    void ansiFileKeepsItsNames()
    {
        // A settings file carried over from the Windows program is in its ANSI code page:
        // its Chinese sections and values are read, and a write keeps them (now in UTF-8).
        const QByteArray gbk = QByteArray("[system]\r\ndatabase1=DB.db\r\n[")
                               + QByteArray::fromHex("cfb5cdb3") + "]\r\n" // 系统
                               + QByteArray::fromHex("bcecb6a8d4b1") + "=" // 检定员
                               + QByteArray::fromHex("d5c5c8fd") + "\r\n"; // 张三
        const QString path = write(gbk);
        IniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("系统"), QStringLiteral("检定员")), QStringLiteral("张三"));
        QVERIFY(ini.WriteString(QStringLiteral("system"), QStringLiteral("srf"), QStringLiteral("fcitx")));
        // The CR LF line ends come back as plain LF, and srf lands right before the next header
        // because no blank line separates the sections.
        QCOMPARE(read(path), QStringLiteral("[system]\ndatabase1=DB.db\nsrf=fcitx\n[系统]\n检定员=张三\n").toUtf8());
    }

    void typedReadsAndDefaults()
    {
        IniFile ini(write("[a]\nn= 12 \nbad=x\nflag=1\n"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("a"), QStringLiteral("n"), 0), 12);
        // Text that is not a number yields the caller's default, as does a missing section in the
        // next check.
        QCOMPARE(ini.ReadInteger(QStringLiteral("a"), QStringLiteral("bad"), 7), 7);
        QCOMPARE(ini.ReadInteger(QStringLiteral("b"), QStringLiteral("n"), 3), 3);
        QVERIFY(ini.ReadBool(QStringLiteral("A"), QStringLiteral("FLAG"), false));
        QCOMPARE(ini.ReadString(QStringLiteral("a"), QStringLiteral("none"), QStringLiteral("d")), QStringLiteral("d"));
        // Counts n, bad and flag; the failed reads above must not have added entries.
        QCOMPARE(ini.ReadSection(QStringLiteral("a")).size(), 3);
    }

    void deleteAndLineBreaks()
    {
        const QString path = write("[RUN]\nZH=x\nMM=y\nCB=1\n");
        IniFile ini(path);
        QVERIFY(ini.DeleteKey(QStringLiteral("RUN"), QStringLiteral("MM")));
        // A line break kept in the value would make "lines" a separate line of the file, so it is
        // stored as a space.
        QVERIFY(ini.WriteString(QStringLiteral("RUN"), QStringLiteral("ZH"), QStringLiteral("two\nlines")));
        QCOMPARE(read(path), QByteArray("[RUN]\nZH=two lines\nCB=1\n"));
        QVERIFY(ini.EraseSection(QStringLiteral("RUN")));
        // The header goes together with its keys, which leaves nothing of the only section.
        QCOMPARE(read(path), QByteArray(""));
    }
};

QK_TEST(TestIniFile)
#include "test_ini_file.moc"
