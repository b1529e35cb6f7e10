/*
 * Registers a Qt test class that has no test slots.
 */
#include "test_registry.h"
#include <QObject>
class TestPdqEditor : public QObject {
    Q_OBJECT
};
QK_TEST(TestPdqEditor)
#include "test_pdq_editor.moc"
