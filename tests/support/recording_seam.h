#pragma once
// A message seam for tests: records every box, dialog and document the program shows, and
// answers questions and file dialogs from scripted queues (defaults: yes, cancel).
#include "ui_seam.h"

#include <QQueue>
#include <QStringList>

class RecordingSeam : public UiSeam {
public:
    RecordingSeam();
    ~RecordingSeam() override;

    void information(const QString &title, const QString &text) override;
    bool question(const QString &title, const QString &text) override;
    int choose(const QString &title, const QString &text, const QStringList &buttons) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QStringList openFileNames(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveNewFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString existingDirectory(const QString &caption, const QString &dir) override;
    void sqlError(const QString &statement) override;
    bool openDocument(const QString &path) override;
    bool hasDocumentOpener() override { return documentOpener; }
    void exitProgram(int code) override;

    QStringList infos;       // texts of information boxes, in order
    QStringList infoTitles;
    QStringList questions;   // texts of questions asked
    QStringList sqlErrors;   // statements shown in the SQL error dialog
    QStringList documents;   // documents opened
    QStringList dialogCaptions;
    QList<int> exits;
    bool documentsOpen = true; // what openDocument answers
    bool documentOpener = true; // what hasDocumentOpener answers
    // > 0: the user reads each information box this long before closing it; the box's own
    // event loop runs meanwhile (timers tick, replies arrive), as a modal box's does.
    int readingMs = 0;

    QQueue<bool> answers;    // answers to questions; true when empty
    QQueue<int> choices;     // buttons chosen in questions of several buttons; closed (-1) when empty
    // Questions of several buttons show the program's own box, which the test answers by its
    // buttons (onNextModal); the box's answer is returned.
    bool realChoiceBoxes = false;
    QQueue<QString> fileNames; // answers to file dialogs; cancel when empty

    void clear();

private:
    UiSeam *previous_;
};
