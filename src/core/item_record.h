#pragma once
// A general item record: the logged-in operator, the data of tree nodes and the field-list
// items of the report designers.
#include <QString>

class Tbglb {
public:
    int Id = 0;
    int ParentId = 0;
    int Level = 0;
    QString Caption;
    QString ControlName;
    QString Detail;
};
