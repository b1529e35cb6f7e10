/*
 * Builds a private program folder, points the program at it, and then optionally starts the data
 * module there. With NotStarted a test can alter the copied databases before it calls
 * startDataModule.
 */
#include "test_env.h"

#include "calibrator_state.h"

#include "dblink.h"
#include "publicfun.h"

#include <QDir>
#include <QFile>
#include <QTest>

QString TestEnv::templateDir()
{
    return QStringLiteral(QK_DB_TEMPLATE_DIR);
}

TestEnv::TestEnv(Start start)
{
    QFile::copy(templateDir() + QStringLiteral("/DB.db"), dir_.filePath(QStringLiteral("DB.db")));
    QFile::copy(templateDir() + QStringLiteral("/copy.db"), dir_.filePath(QStringLiteral("copy.db")));
    QFile::copy(QStringLiteral(QK_SOURCE_DIR "/db/sysfile.ini"), dir_.filePath(QStringLiteral("sysfile.ini")));
    // QFile::copy carries over the source's permissions, so copies of read-only templates would
    // otherwise not be writable.
    for (const QString &name : QDir(dir_.path()).entryList(QDir::Files))
        QFile::setPermissions(dir_.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    QDir(dir_.path()).mkdir(QStringLiteral("报表"));
    QDir(dir_.path()).mkdir(QStringLiteral("记录报告"));
    SetExeDir(dir_.path());
    if (start == Started)
        startDataModule();
}

bool TestEnv::startDataModule()
{
    dm_ = std::make_unique<Tdm>();
    dm = dm_.get();
    if (!dm_->DataModuleCreate())
        return false;
    CreateLinkObjects(*dm_);
    return true;
}

TestEnv::~TestEnv()
{
    // The module is destroyed while its folder and the seam still exist; both members go after
    // this body.
    dm_.reset();
    SetExeDir(QString());
}
