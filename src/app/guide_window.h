#pragma once
// The short user guide shipped beside the program ("操作说明.md"), shown in a window of its own
// when the full manual is not installed.
#include <QDialog>

class QTextBrowser;

// The guide's file name beside the program.
inline constexpr const char *kGuideFileName = "操作说明.md";
// The full manual's file name beside the program; the desktop's PDF viewer opens it.
inline constexpr const char *kManualFileName = "QK41系列 智能管理软件 使用说明书.pdf";

class GuideWindow : public QDialog {
    Q_OBJECT
public:
    explicit GuideWindow(const QString &markdown, QWidget *parent = nullptr);
    QTextBrowser *text() const { return text_; }

private:
    QTextBrowser *text_;
};

// Shows the guide at `path` (one window, brought forward when it is open already); false when
// the file is missing or cannot be read.
bool ShowGuide(const QString &path, QWidget *parent);
// The open guide window, or nullptr.
GuideWindow *OpenGuideWindow();
