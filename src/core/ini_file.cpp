/*
 * Keeps an ini file in memory as a list of raw lines and answers each read by searching that list.
 * A write edits the lines first and then saves the whole text, so memory holds the new value even
 * when the disk write fails. Sections are found as line ranges and keys are searched inside them,
 * with no index to keep in step. Keys marked as secret are looked up again at each save to decide
 * whether the file's permissions must be narrowed.
 */
#include "ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringDecoder>

// The warning threshold hides the info message about GB18030 unless logging rules enable it.
Q_LOGGING_CATEGORY(lcSettings, "app.settings", QtWarningMsg)

IniFile::IniFile(const QString &path)
{
    setFileName(path);
}

// The old lines go before the file is opened, so a failed open leaves the object empty but
// pointing at the new path. Marked secret keys are kept across the change.
void IniFile::setFileName(const QString &path)
{
    path_ = path;
    lines_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // The byte order mark would otherwise stick to the first line and hide a section header there.
    // It is not written back.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8(bytes);
    // The error flag is meaningful only after the decoder has run over the bytes.
    if (utf8.hasError()) {
        // Not UTF-8: a settings file of the Windows program, written in its ANSI code page.
        // Read as such, so the first write turns it into UTF-8 instead of replacing every
        // Chinese name in it with U+FFFD.
        QStringDecoder ansi("GB18030");
        // Where Qt offers no GB18030 decoder, the text from the UTF-8 attempt stays in use.
        if (ansi.isValid()) {
            content = ansi(bytes);
            qCInfo(lcSettings) << path << "is not UTF-8; read as GB18030";
        }
    }
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // text() ends every line with a newline, so the last one is dropped here; otherwise each load
    // and save would add a blank line.
    if (content.endsWith(QLatin1Char('\n')))
        content.chop(1);
    // An empty file gives no lines, while a file holding a single newline gives one blank line, so
    // both are written back as they were.
    if (!content.isEmpty() || !bytes.isEmpty())
        for (const QString &line : content.split(QLatin1Char('\n')))
            lines_.append(line);
}

bool IniFile::exists() const
{
    return QFileInfo::exists(path_);
}

// Splits at the first "=", so "a = b=c" gives key "a" and value "b=c". Quotes and a trailing ";
// note" stay part of the value. Either output pointer may be null.
bool IniFile::isKeyLine(const QString &line, QString *key, QString *value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))
        || trimmed.startsWith(QLatin1Char('[')))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (key)
        *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

// Returns the first section with the name; a later one with the same name is not seen. The range
// ends at the next header of any name, or at the end of the lines. Both fields stay -1 when
// nothing matches.
IniFile::Range IniFile::findSection(const QString &section) const
{
    Range range;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString trimmed = lines_[i].trimmed();
        if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (trimmed.mid(1, trimmed.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            range.header = i;
    }
    if (range.header >= 0)
        range.end = int(lines_.size());
    return range;
}

int IniFile::findKey(const Range &range, const QString &key) const
{
    if (range.header < 0)
        return -1;
    QString name;
    for (int i = range.header + 1; i < range.end; ++i)
        if (isKeyLine(lines_[i], &name, nullptr) && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The fallback is for a missing key only: "name=" returns an empty string.
QString IniFile::ReadString(const QString &section, const QString &key, const QString &fallback) const
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return fallback;
    QString value;
    isKeyLine(lines_[line], nullptr, &value);
    return value;
}

// Text that is not wholly a decimal integer, such as "12abc" or an empty value, gives the
// fallback.
int IniFile::ReadInteger(const QString &section, const QString &key, int fallback) const
{
    bool ok = false;
    const int value = ReadString(section, key).toInt(&ok);
    return ok ? value : fallback;
}

// Any non-zero number is true. The word "true" is not a number, so it gives the fallback.
bool IniFile::ReadBool(const QString &section, const QString &key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return findKey(findSection(section), key) >= 0;
}

bool IniFile::SectionExists(const QString &section) const
{
    return findSection(section).header >= 0;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    const Range range = findSection(section);
    if (range.header < 0)
        return keys;
    QString name;
    for (int i = range.header + 1; i < range.end; ++i)
        if (isKeyLine(lines_[i], &name, nullptr))
            keys << name;
    return keys;
}

bool IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // A line break cannot be kept in one ini value.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Range range = findSection(section);
    if (range.header < 0) {
        // Sets the new section off with one blank line, unless the file is empty or already ends
        // in one.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(key + QLatin1Char('=') + flat);
        return save();
    }
    const int line = findKey(range, key);
    if (line >= 0) {
        QString name;
        // Takes the key's spelling from the file, not from the caller. Spaces around the key and
        // "=" are lost: "Name = x" becomes "Name=y".
        isKeyLine(lines_[line], &name, nullptr);
        lines_[line] = name + QLatin1Char('=') + flat;
        return save();
    }
    // New key: after the section's last non-blank line, so blank separators stay in place.
    int at = range.end;
    while (at > range.header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, key + QLatin1Char('=') + flat);
    return save();
}

bool IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::WriteValues(const QString &section, const QList<QPair<QString, QString>> &values)
{
    // While this flag is set, save() reports success without touching the disk, so it must be
    // cleared before the real save below, whose result is the one returned.
    batching_ = true;
    for (const auto &[key, value] : values)
        WriteString(section, key, value);
    batching_ = false;
    return save();
}

// A missing key counts as success and causes no write. With duplicate keys only the first goes,
// and the next then becomes visible to reads.
bool IniFile::DeleteKey(const QString &section, const QString &key)
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return true;
    lines_.remove(line);
    return save();
}

bool IniFile::EraseSection(const QString &section)
{
    const Range range = findSection(section);
    if (range.header < 0)
        return true;
    // Comments and blank lines up to the next header belong to the range and go too.
    lines_.remove(range.header, range.end - range.header);
    return save();
}

QString IniFile::text() const
{
    QString out;
    for (const QString &line : lines_)
        out += line + QLatin1Char('\n');
    return out;
}

// Call this after the file has been read, since the check looks at the loaded lines. Marking the
// same pair again adds nothing.
void IniFile::KeepPrivateWhile(const QString &section, const QString &key)
{
    if (!secretKeys_.contains({section, key}))
        secretKeys_.append({section, key});
    if (holdsSecret() && QFile::exists(path_))
        narrowPermissions();
}

bool IniFile::holdsSecret() const
{
    for (const auto &[section, key] : secretKeys_)
        if (!ReadString(section, key).isEmpty())
            return true;
    return false;
}

// A failure is only logged, so the save still goes ahead.
void IniFile::narrowPermissions() const
{
    if (!QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner))
        qCWarning(lcSettings) << "cannot restrict the permissions of" << path_;
}

bool IniFile::save() const
{
    if (batching_)
        return true;
    if (path_.isEmpty())
        return false;
    // The replacement takes over the permissions of the file it replaces: narrow them first
    // so that the secret is never readable by others, not even for a moment.
    const bool secret = holdsSecret();
    if (secret && QFile::exists(path_))
        narrowPermissions();
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings) << "cannot write" << path_ << file.errorString();
        return false;
    }
    file.write(text().toUtf8());
    // A failed write() surfaces here: commit() then returns false and leaves the previous file in
    // place.
    if (!file.commit()) {
        qCWarning(lcSettings) << "cannot write" << path_ << file.errorString();
        return false;
    }
    // A file first created by this save had no earlier permissions to inherit, so it is narrowed
    // now.
    if (secret)
        narrowPermissions();
    return true;
}
