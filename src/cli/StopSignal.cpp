#include "StopSignal.h"

StopSignal::StopSignal(QObject* parent) : QObject(parent)
{
    install();
}

StopSignal::~StopSignal()
{
    uninstall();
}
