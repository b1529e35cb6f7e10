/*
 * Shows a Markdown file in a single modeless window. ShowGuide reads the file on every call but
 * uses the text only when it has to build the window; one that is already open is brought forward
 * with the text it has. The window deletes itself on closing, which resets the QPointer openGuide
 * to null, so the next call builds a new one.
 */
#include "guide_window.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 760;
constexpr int kHeight = 560;
QPointer<GuideWindow> openGuide;
} // namespace

GuideWindow::GuideWindow(const QString &markdown, QWidget *parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmguide"));
    setWindowTitle(QStringLiteral("操作说明"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Read beside the work, not instead of it.
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("guideText"));
    text_->setOpenExternalLinks(true);
    text_->setMarkdown(markdown);
    layout->addWidget(text_);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(kWidth, kHeight);
}

bool ShowGuide(const QString &path, QWidget *parent)
{
    // Read before the window is looked at, so an unreadable file gives false even while the guide
    // is open.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString markdown = QString::fromUtf8(file.readAll());
    if (!openGuide)
        openGuide = new GuideWindow(markdown, parent);
    openGuide->show();
    openGuide->raise();
    openGuide->activateWindow();
    return true;
}

GuideWindow *OpenGuideWindow()
{
    return openGuide;
}
