#pragma once

#include "TestChild.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <unistd.h>

// Root passes every permission check, so a test of a permission fault that
// runs as root runs its test function (and data row) again in a child
// process that gives up root for "nobody" first:
//     QString child;
//     if (!Unprivileged::goOnHere(&child)) { QVERIFY2(child.isEmpty(), qPrintable(child)); return; }
// What the test makes after that line belongs to nobody. A fixture that must
// belong to root is made by the parent before it, in a folder it passes on:
// the child finds it with folderFromParent() and makes nothing as root, which
// it could not remove once it is nobody.
namespace Unprivileged {

inline constexpr char childVariable[] = "VELMORA_TEST_AS_NOBODY";
inline constexpr char folderVariable[] = "VELMORA_TEST_FOLDER";
inline constexpr uid_t nobody = 65534;
inline constexpr gid_t nogroup = 65534;

inline bool isChild()
{
    return qEnvironmentVariableIsSet(childVariable);
}

inline QString folderFromParent()
{
    return qEnvironmentVariable(folderVariable);
}

// True where the test goes on in this process: it is not root, or it is the
// child, which has just become nobody. False in a root parent once the child
// is done: *failure then holds the child's output if it failed, else nothing.
inline bool goOnHere(QString* failure, const QString& folder = {})
{
    if (isChild()) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
            qFatal("cannot become nobody");
        return true;
    }
    if (::geteuid() != 0) return true;

    // A home nobody can write to, for the settings the state keeps.
    QTemporaryDir home;
    QFile::setPermissions(home.path(), QFileDevice::Permissions(0x7777));
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag()) function += u':' + QString::fromUtf8(tag);
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(childVariable), u"1"_qs);
    environment.insert(QString::fromLatin1(folderVariable), folder);
    environment.insert(u"HOME"_qs, home.path());
    const std::unique_ptr<QProcess> child = TestChild::start({ function }, environment);
    const bool finished = child->waitForFinished(60'000);
    if (!finished || child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0)
        *failure = u"As nobody: "_qs + QString::fromLocal8Bit(child->readAll());
    return false;
}

} // namespace Unprivileged
