#pragma once
// The benchmarks' message seam. Nobody sits at a benchmark: every question its windows can ask
// is answered from the benchmark's own list (answer()), an information box is taken as read, and
// any other question, dialog, statement error or exit ends the run at once with a message and a
// failing status, so a benchmark never waits on a box nobody sees. Installed for the whole run,
// it also makes standard output line-buffered, so that each figure is printed as it is measured,
// also when the run stops later.
#include "ui_seam.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

class BenchSeam : public UiSeam {
public:
    BenchSeam()
    {
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        previous_ = SetUiSeam(this);
    }
    ~BenchSeam() override { SetUiSeam(previous_); }
    BenchSeam(const BenchSeam &) = delete;
    BenchSeam &operator=(const BenchSeam &) = delete;

    // The button a question with this text is answered with: the index among its buttons, for a
    // yes/no question 0 for "确定" and 1 for "取消".
    void answer(const QString &text, int button) { answers_.insert(text, button); }

    // The information boxes shown, in order.
    QStringList infos;

    void information(const QString &, const QString &text) override { infos << text; }
    bool question(const QString &, const QString &text) override { return answerTo(text, 2) == 0; }
    int choose(const QString &, const QString &text, const QStringList &buttons) override
    {
        return answerTo(text, int(buttons.size()));
    }
    QString openFileName(const QString &caption, const QString &, const QString &) override { stop("file dialog", caption); }
    QStringList openFileNames(const QString &caption, const QString &, const QString &) override { stop("file dialog", caption); }
    QString saveFileName(const QString &caption, const QString &, const QString &) override { stop("file dialog", caption); }
    QString saveNewFileName(const QString &caption, const QString &, const QString &) override { stop("file dialog", caption); }
    QString existingDirectory(const QString &caption, const QString &) override { stop("folder dialog", caption); }
    void sqlError(const QString &statement) override { stop("statement error", statement); }
    // Written files are read back by the benchmark; no program opens them.
    bool openDocument(const QString &) override { return true; }
    bool hasDocumentOpener() override { return true; }
    void exitProgram(int code) override { stop("program exit", QString::number(code)); }

private:
    int answerTo(const QString &text, int buttons)
    {
        const auto found = answers_.constFind(text);
        if (found == answers_.constEnd() || *found < 0 || *found >= buttons)
            stop("unexpected question", text);
        return *found;
    }
    [[noreturn]] static void stop(const char *what, const QString &text)
    {
        std::fflush(stdout);
        std::fprintf(stderr, "benchmark stopped: %s nobody answers: %s\n", what, text.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(3);
    }

    QHash<QString, int> answers_;
    UiSeam *previous_ = nullptr;
};
