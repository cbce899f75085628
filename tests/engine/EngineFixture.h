#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Small helpers for tests that work in a real temporary folder.
namespace Fixture {

// Creates a file whose content is its own name, so tests can tell files apart
// after renames.
inline bool touch(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QDir(path).dirName().toUtf8());
    return true;
}

inline QString contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The names in dir, sorted, hidden ones included.
inline QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace Fixture
