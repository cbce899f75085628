/*
 * Gives an empty list for every folder, so a loop over the result does nothing.
 */
#include "UndecodableNames.h"

QStringList undecodableNamesIn(const QString&)
{
    return {};
}
