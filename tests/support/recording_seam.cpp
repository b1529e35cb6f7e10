/*
 * Calls from the program are logged in lists and, where they need a reply, answered from queues or
 * switches, so a test sets the answers before the action and reads the lists after it. The file
 * and folder dialogs all end in openFileName and so share one queue and one caption list, in call
 * order. Constructing the object installs it as the program's seam.
 */
#include "recording_seam.h"

#include "test_time.h"

RecordingSeam::RecordingSeam()
    : previous_(SetUiSeam(this))
{
}

RecordingSeam::~RecordingSeam()
{
    SetUiSeam(nullptr);
}

void RecordingSeam::information(const QString &title, const QString &text)
{
    infoTitles << title;
    infos << text;
    // The text is stored before the wait, so code running meanwhile already finds this box in the
    // lists.
    if (readingMs > 0)
        qktest::wait(readingMs);
}

bool RecordingSeam::question(const QString &, const QString &text)
{
    questions << text;
    return answers.isEmpty() ? true : answers.dequeue();
}

int RecordingSeam::choose(const QString &title, const QString &text, const QStringList &buttons)
{
    questions << text;
    // The qualified call reaches the base class's box and leaves the choices queue untouched.
    if (realChoiceBoxes)
        return UiSeam::choose(title, text, buttons);
    return choices.isEmpty() ? -1 : choices.dequeue();
}

QString RecordingSeam::openFileName(const QString &caption, const QString &, const QString &)
{
    dialogCaptions << caption;
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QStringList RecordingSeam::openFileNames(const QString &caption, const QString &dir, const QString &filter)
{
    const QString one = openFileName(caption, dir, filter);
    // One queued entry stands for the whole selection: "a.csv|b.csv" returns two names, and an
    // empty entry cancels like an empty queue.
    return one.isEmpty() ? QStringList() : one.split(QLatin1Char('|'));
}

QString RecordingSeam::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return openFileName(caption, dir, filter);
}

QString RecordingSeam::saveNewFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return openFileName(caption, dir, filter);
}

QString RecordingSeam::existingDirectory(const QString &caption, const QString &dir)
{
    return openFileName(caption, dir, QString());
}

void RecordingSeam::sqlError(const QString &statement)
{
    sqlErrors << statement;
}

bool RecordingSeam::openDocument(const QString &path)
{
    documents << path;
    return documentsOpen;
}

void RecordingSeam::exitProgram(int code)
{
    exits << code;
}

// Empties the logs and any unused answers, but readingMs, realChoiceBoxes, documentsOpen and
// documentOpener keep their values.
void RecordingSeam::clear()
{
    infos.clear();
    infoTitles.clear();
    questions.clear();
    sqlErrors.clear();
    documents.clear();
    dialogCaptions.clear();
    exits.clear();
    answers.clear();
    choices.clear();
    fileNames.clear();
}
