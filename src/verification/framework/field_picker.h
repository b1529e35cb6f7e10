#pragma once
// The FieldPicker: a small borderless window on top that carries a field picked from the
// editor (by double-click) to the spreadsheet of the report designer, following the mouse.
#include <QWidget>

class QLineEdit;
class QTimer;

class Tfmbb : public QWidget {
    Q_OBJECT
public:
    explicit Tfmbb(QWidget *parent = nullptr);

    QLineEdit *RzEdit1; // "字段信息": caption of the picked field
    QLineEdit *RzEdit2; // "当前显示": its text, grid column index or field name
    QString PickedControl;

    // Follows the mouse until stopped; the FieldPicker can be hidden meanwhile.
    void startFollowing();
    void stopFollowing();
    bool following() const;
    // Puts the top-left corner 2 pixels right of the mouse cursor.
    void FollowCursor();

private:
    QTimer *timer_;
};
