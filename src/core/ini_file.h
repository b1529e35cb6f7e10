#pragma once
// The settings file "sysfile.ini": a plain UTF-8 ini file that people read and edit by hand.
// Unlike QSettings this keeps every line, comment and the order of sections and keys, writes
// Chinese section and key names as they are, and changes a value in place, verbatim. Section
// and key names match without regard to case, as the Windows ini routines did. Every write
// goes to disk at once through QSaveFile, so a crash never leaves half a file. A file that is
// not UTF-8 (one written by the Windows program) is read as GB18030 and written back as UTF-8.
#include <QString>
#include <QStringList>
#include <QVector>

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    // Points the object at a file and reads it; a missing file reads as empty.
    void setFileName(const QString &path);
    QString fileName() const { return path_; }
    bool exists() const;

    QString ReadString(const QString &section, const QString &key, const QString &fallback = QString()) const;
    int ReadInteger(const QString &section, const QString &key, int fallback) const;
    bool ReadBool(const QString &section, const QString &key, bool fallback) const;
    bool ValueExists(const QString &section, const QString &key) const;
    bool SectionExists(const QString &section) const;
    QStringList ReadSection(const QString &section) const;

    // Each returns false when the file could not be written (the value is kept in memory).
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);
    // Several keys of one section in one write (grid widths).
    bool WriteValues(const QString &section, const QList<QPair<QString, QString>> &values);
    bool DeleteKey(const QString &section, const QString &key);
    bool EraseSection(const QString &section);

    // The file's text as it would be written now.
    QString text() const;

    // Marks a key whose value is a secret: while it holds a value the file is readable and
    // writable by its owner only (0600), from now on (an existing file is narrowed at once)
    // and at every write.
    void KeepPrivateWhile(const QString &section, const QString &key);

private:
    struct Range {
        int header = -1; // line of "[section]"
        int end = -1;    // one past the section's last line
    };
    Range findSection(const QString &section) const;
    int findKey(const Range &range, const QString &key) const;
    static bool isKeyLine(const QString &line, QString *key, QString *value);
    bool save() const;

    bool holdsSecret() const;
    void narrowPermissions() const;

    QString path_;
    QVector<QString> lines_;
    bool batching_ = false;
    QList<QPair<QString, QString>> secretKeys_;
};
