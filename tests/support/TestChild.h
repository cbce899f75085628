#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

// This test program started again as a child process, for what a test cannot
// do in its own process: be killed halfway, or give up root. arguments go to
// the program (a test function to run, for example); environment is added to
// the parent's.
namespace TestChild {

inline std::unique_ptr<QProcess> start(const QStringList& arguments, const QProcessEnvironment& environment)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(environment);
    child->setProcessEnvironment(all);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), arguments);
    return child;
}

} // namespace TestChild
