#pragma once

#include "files/CaptureTime.h"
#include "files/FolderReader.h"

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
    FolderReader::Request::Order order = FolderReader::Request::Order::FileNumber;
    // For the capture-time order: how far each body's clock is off.
    ClockOffsets clockOffsets;
    CardPhotos cardPhotos = CardPhotos::Rename;
};
