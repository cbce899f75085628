#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

// When a photo was taken and by which camera body, as its Exif says.
struct CaptureFacts
{
    // Milliseconds since the epoch of the camera's clock at the shot, moved
    // to UTC when the photo gives its clock's offset from UTC; missing when
    // the photo gives no time.
    std::optional<qint64> taken;
    QString model;
    // The body's serial number, where the photo gives it.
    QString serial;

    bool operator==(const CaptureFacts&) const = default;
};

// How far each camera body's clock is off, set by the user: seconds to add
// to the times it gives, by serial number or by model.
class ClockOffsets
{
public:
    void set(const QString& body, qint64 seconds) { _seconds.insert(body.toCaseFolded(), seconds); }
    // The serial number's offset, else the model's, else none.
    qint64 secondsFor(const CaptureFacts& facts) const
    {
        if (!facts.serial.isEmpty())
            if (const auto found = _seconds.constFind(facts.serial.toCaseFolded()); found != _seconds.cend())
                return *found;
        return secondsOf(facts.model);
    }
    // The offset set for a body's serial number or model; 0 when none is.
    qint64 secondsOf(const QString& body) const { return _seconds.value(body.toCaseFolded(), 0); }
    bool isEmpty() const { return _seconds.isEmpty(); }
    bool operator==(const ClockOffsets&) const = default;

private:
    QHash<QString, qint64> _seconds;
};

namespace CaptureTime {

// The Exif of the file at path: a TIFF-based file (TIFF, DNG, most RAW), the
// Exif block of a JPEG, HEIF or AVIF, or the metadata boxes of a CR3, found
// in the file's first 256 KB, where cameras write it.
CaptureFacts read(const QString& path);

// The same of the first bytes of a file.
CaptureFacts parse(QByteArrayView head);

// How much of a file read() looks at.
inline constexpr qsizetype headSize = 256 * 1024;

} // namespace CaptureTime
