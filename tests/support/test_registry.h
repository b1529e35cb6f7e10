#pragma once
// Test classes register themselves with QK_TEST(Class); the executable's main runs the class
// named on its command line (ctest gives one per entry), or all of them.
#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qktest {
using Factory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, Factory> &registry();

template <typename T>
struct Registrar {
    explicit Registrar(const char *name)
    {
        registry()[name] = [] { return std::unique_ptr<QObject>(new T); };
    }
};
} // namespace qktest

namespace qktest {
// A heavy table split among ctest entries (qk_add_split_test): QK_TEST_PART "k/n" runs the
// rows whose index counted from 0 leaves k-1 divided by n; without it every row runs.
inline bool inPart(int row)
{
    const QList<QByteArray> split = qgetenv("QK_TEST_PART").split('/');
    if (split.size() != 2)
        return true;
    const int part = split.at(0).toInt();
    const int parts = split.at(1).toInt();
    if (parts < 1 || part < 1 || part > parts)
        return true;
    return row % parts == part - 1;
}
} // namespace qktest

#define QK_TEST(Class) static const qktest::Registrar<Class> qkRegistrar_##Class(#Class);
