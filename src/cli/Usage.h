#pragma once

#include <QString>

// velmora-cli's help, one text a command.
namespace Usage {

QString general();
QString rename();
QString cards();
QString undo();
QString exportPspa();

} // namespace Usage
