#pragma once

#include <QString>

// velmora-cli's help, one text a command.
namespace Usage {

QString general();
// "velmora-cli 0.1.0".
QString version();
QString rename();
QString cards();
QString undo();
QString exportPspa();

} // namespace Usage
