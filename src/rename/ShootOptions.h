#pragma once

#include "files/CaptureTime.h"
#include "files/FolderReader.h"

#include <QList>
#include <QString>

#include <optional>

// What a run does with the photos of the cards themselves.
enum class CardPhotos {
    // As every other photo: the format's name.
    Rename,
    // Left as they are, so that they keep their camera names.
    Leave,
    // Into a folder "_cards" beside the photos, under the name the format
    // gives them without its folders, so that they are not delivered with
    // the photos.
    MoveToCardsFolder,
};

// How the user wants a shoot handled beyond its format: the order its photos
// are read in, and what becomes of the cards' own photos.
struct ShootOptions
{
    using Order = FolderReader::Request::Order;

    Order order = Order::FileNumber;
    // For the capture-time order: how far each body's clock is off.
    ClockOffsets clockOffsets;
    CardPhotos cardPhotos = CardPhotos::Rename;

    // The one name of each choice, as the store keeps it and the command
    // line takes it; the first of each list is the default.
    template <typename Choice> struct Name
    {
        Choice choice;
        QString name;
    };
    static const QList<Name<Order>>& orderNames();
    static const QList<Name<CardPhotos>>& cardPhotosNames();

    // The choice of a name; none for a name no choice has.
    template <typename Choice> static std::optional<Choice> named(const QList<Name<Choice>>& names, const QString& name)
    {
        for (const Name<Choice>& known : names)
            if (known.name == name) return known.choice;
        return std::nullopt;
    }
    template <typename Choice> static QString nameOf(const QList<Name<Choice>>& names, Choice choice)
    {
        for (const Name<Choice>& known : names)
            if (known.choice == choice) return known.name;
        return names.first().name;
    }
    // The names of a list, as "a|b|c".
    template <typename Choice> static QString choices(const QList<Name<Choice>>& names)
    {
        QStringList all;
        for (const Name<Choice>& known : names)
            all.append(known.name);
        return all.join(u'|');
    }
};
