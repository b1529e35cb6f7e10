#pragma once
// The shared pictures of menus, buttons and tool bars, drawn by the program itself (a
// coloured tile with a glyph), so they stay consistent and need no files. Windows ask by
// role; the index form serves code that stores picture numbers.
#include <QIcon>
#include <QObject>

class Tfmico : public QObject {
    Q_OBJECT
public:
    enum Role {
        Generic = 0, Add, Edit, Delete, Save, Search, Export, Print, Close, Refresh, Link, Device,
        Chart, Settings, User, Key, Calendar, Calculator, Help, Log, Database, Backup, Restore,
        Report, Temperature, Pressure, Flow, Electric, Steam, Gas, Tools, Asset, Business, Wait,
        Home, Copy, Ok, Cancel, Run, Stop, Up, Down, Window, RoleCount
    };
    static constexpr int WindowListIndex = 135; // the window-list item of the main window

    static Tfmico *instance();
    // Image_List (16 px) and ImageList1 (32 px) share the drawings.
    QIcon icon(Role role, int size = 16) const;
    QIcon iconAt(int index, int size = 16) const;
    // The character drawn on a role's tile; empty where the picture is drawn as shapes.
    static QString glyph(Role role);

private:
    Tfmico() = default;
};
