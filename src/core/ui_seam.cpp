/*
 * Supplies the interactive default for each step that involves the user: message boxes, file
 * dialogs, the SQL error dialog, opening a document and ending the program. Ui() returns the
 * installed seam, or the static interactive one when none is set. The message boxes and the SQL
 * error dialog share one pattern: set the wait popup aside, then block over DialogParent() until
 * answered. The translation and locale routines stand apart from the seam and change state of the
 * whole application.
 */
#include "ui_seam.h"

#include "sql_error_dialog.h"
#include "wait_popup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

namespace {
// How long the desktop may take to say which program opens a file type.
constexpr int kDesktopQueryMs = 3000;
UiSeam interactiveSeam;
UiSeam *currentSeam = nullptr;
// A QPointer, so it turns null when the parent window is destroyed and DialogParent() falls back
// to the active window.
QPointer<QWidget> dialogParent;
} // namespace

UiSeam &Ui()
{
    return currentSeam ? *currentSeam : interactiveSeam;
}

// Hands back &interactiveSeam rather than null when nothing was installed, so a caller can store
// the result and pass it in again to restore the earlier state.
UiSeam *SetUiSeam(UiSeam *seam)
{
    UiSeam *previous = currentSeam;
    currentSeam = seam;
    return previous ? previous : &interactiveSeam;
}

void SetDialogParent(QWidget *parent)
{
    dialogParent = parent;
}

QWidget *DialogParent()
{
    return dialogParent ? dialogParent.data() : QApplication::activeWindow();
}

void UiSeam::information(const QString &title, const QString &text)
{
    const WaitPopupAside aside;
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, DialogParent());
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

bool UiSeam::question(const QString &title, const QString &text)
{
    const WaitPopupAside aside;
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, DialogParent());
    QPushButton *yes = box.addButton(QStringLiteral("确定"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    // Compares the clicked button itself, so closing the box by any way other than "确定" yields
    // false.
    return box.clickedButton() == yes;
}

int UiSeam::choose(const QString &title, const QString &text, const QStringList &buttons)
{
    const WaitPopupAside aside;
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, DialogParent());
    QList<QPushButton *> offered;
    for (const QString &caption : buttons)
        offered << box.addButton(caption, QMessageBox::ActionRole);
    if (!offered.isEmpty()) {
        box.setDefaultButton(offered.first());
        // Esc and the close box then act as a click on the last caption: with three buttons they
        // yield index 2.
        box.setEscapeButton(offered.last());
    }
    box.exec();
    // With an empty caption list nothing was offered, so the search finds nothing and gives -1.
    return int(offered.indexOf(static_cast<QPushButton *>(box.clickedButton())));
}

QString UiSeam::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(DialogParent(), caption, dir, filter);
}

QStringList UiSeam::openFileNames(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileNames(DialogParent(), caption, dir, filter);
}

QString UiSeam::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(DialogParent(), caption, dir, filter, nullptr,
                                        QFileDialog::Options());
}

QString UiSeam::saveNewFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(DialogParent(), caption, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString UiSeam::existingDirectory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(DialogParent(), caption, dir);
}

void UiSeam::sqlError(const QString &statement)
{
    const WaitPopupAside aside;
    Tfmerror dialog(statement, DialogParent());
    dialog.exec();
}

bool UiSeam::openDocument(const QString &path)
{
    // The desktop's opener starts even when no program takes the file's type, and then fails
    // out of sight: where the desktop can say it has none, the caller is told instead.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty()) {
        // Judged by the file name alone; the content is not read.
        const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
        // Only a query that finishes in time, exits with 0 and prints nothing counts as "no
        // program". A timeout or a failed query proves nothing, so the document is still handed to
        // the desktop. The wait blocks the calling thread for up to three seconds.
        if (query.waitForFinished(kDesktopQueryMs) && query.exitCode() == 0
            && query.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool UiSeam::hasDocumentOpener()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

void UiSeam::exitProgram(int code)
{
    // Queued, so the handler that decided to end finishes first.
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}

bool InstallQtChineseTranslation()
{
    static QTranslator *installed = nullptr;
    // Set only after a successful load: repeated calls do not install a second translator, while a
    // failed one may be tried again.
    if (installed)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

void UseChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}
