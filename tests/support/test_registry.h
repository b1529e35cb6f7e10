#pragma once
// Test classes register themselves with QK_TEST(Class); the executable's main runs the class
// named on its command line (ctest gives one per entry), or all of them.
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

#define QK_TEST(Class) static const qktest::Registrar<Class> qkRegistrar_##Class(#Class);
