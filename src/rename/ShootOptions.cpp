/*
 * Pairs each choice with its text in two lists, each built at its first use; named and nameOf in
 * the header search them from the front, and nameOf falls back to the first entry.
 */
#include "ShootOptions.h"

// Stored between starts and typed in scripts: a name, once given, stays.
const QList<ShootOptions::Name<ShootOptions::Order>>& ShootOptions::orderNames()
{
    static const QList<Name<Order>> names {
        { Order::FileNumber, QStringLiteral("file-number") },
        { Order::CaptureTime, QStringLiteral("time") },
    };
    return names;
}

const QList<ShootOptions::Name<CardPhotos>>& ShootOptions::cardPhotosNames()
{
    static const QList<Name<CardPhotos>> names {
        { CardPhotos::Rename, QStringLiteral("rename") },
        { CardPhotos::Leave, QStringLiteral("leave") },
        { CardPhotos::MoveToCardsFolder, QStringLiteral("cards-folder") },
    };
    return names;
}
