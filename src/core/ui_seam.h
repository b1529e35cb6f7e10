#pragma once
// The one point through which the program talks to the user with modal boxes and file
// dialogs, opens documents and ends itself. Windows call the free routines (ShowInfo,
// ConfirmYesNo, ...); tests install a seam of their own that records what was shown and
// gives scripted answers, so every flow runs headless.
#include <QString>
#include <QStringList>

class QWidget;

class UiSeam {
public:
    virtual ~UiSeam() = default;

    // Modal information box with one "确定" button.
    virtual void information(const QString &title, const QString &text);
    // Modal question with "确定" (true) and "取消" (false).
    virtual bool question(const QString &title, const QString &text);
    // Modal question with a button per caption, the first the default; the index of the button
    // chosen, or -1 when the box was closed without a choice (which counts as the last button).
    virtual int choose(const QString &title, const QString &text, const QStringList &buttons);
    // File dialogs; an empty result means the user cancelled.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter);
    virtual QStringList openFileNames(const QString &caption, const QString &dir, const QString &filter);
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter);
    // A save dialog for a file that must not exist yet: it asks no "replace?" question, the
    // caller refuses a name that is taken.
    virtual QString saveNewFileName(const QString &caption, const QString &dir, const QString &filter);
    virtual QString existingDirectory(const QString &caption, const QString &dir);
    // The SQL error dialog "出错提示" showing the failing statement.
    virtual void sqlError(const QString &statement);
    // Opens a document with the desktop's program for it; false when none could open it.
    virtual bool openDocument(const QString &path);
    // Whether the desktop's file opener (xdg-open) is installed: without it no program is
    // found for any document, whatever programs the machine has.
    virtual bool hasDocumentOpener();
    // Ends the program (after the current event finishes).
    virtual void exitProgram(int code);
};

// The seam in use; never null. Tests replace it with SetUiSeam and restore it after.
UiSeam &Ui();
// Installs a seam (not owned); nullptr restores the interactive one. Returns the previous.
UiSeam *SetUiSeam(UiSeam *seam);
// The window that modal boxes are centred on (the main window once it exists).
void SetDialogParent(QWidget *parent);
QWidget *DialogParent();

// Loads Qt's own Chinese texts (file dialogs, their overwrite question, standard buttons)
// into the application; false when the translation is not installed.
bool InstallQtChineseTranslation();
// Makes Chinese (China) the locale of every widget made from now on, whatever the system's:
// calendars, date edits and Qt's own dialogs name months and days in Chinese.
void UseChineseLocale();
