#pragma once

#include <QString>

// The files the tools write (a report, a card sheet) go where the user says,
// but only under a name of their own kind: never over a photo.
namespace OutputPath {

// Why the tools will not write to path, naming it; empty when they will.
// extension: the kind, without the dot ("csv", "pdf"), in any case.
QString refusal(const QString& path, const QString& extension);

} // namespace OutputPath
