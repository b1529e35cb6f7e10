#pragma once
// The benchmarks' scratch database: the built DB.db and copy.db with the shipped settings file
// in a temporary folder, opened by the data module as the program would.
#include "dblink.h"
#include "publicfun.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// `templates` is the folder holding the built databases; false when the data module does not
// start on the copies.
inline bool StartScratchDataModule(const QTemporaryDir &dir, Tdm &data,
                                   const QString &templates = QStringLiteral(QK_DB_TEMPLATE_DIR))
{
    for (const char *name : {"DB.db", "copy.db"})
        QFile::copy(templates + QLatin1Char('/') + QLatin1String(name), dir.filePath(QLatin1String(name)));
    QFile::copy(QStringLiteral(QK_SOURCE_DIR "/db/sysfile.ini"), dir.filePath(QStringLiteral("sysfile.ini")));
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    SetExeDir(dir.path());
    dm = &data;
    return data.DataModuleCreate();
}
