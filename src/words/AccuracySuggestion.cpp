#include "AccuracySuggestion.h"

#include <algorithm>

namespace AccuracySuggestion {

// The reasons a read at full size may mend, one a line: each comes from a
// ReadStatus of the reader (ReadStatus::CodeUnreadable gives CodeUnreadable);
// a status that joins them adds its reason here.
static constexpr Reason::Kind readableAtFullSize[] = {
    Reason::Kind::CodeUnreadable,
    Reason::Kind::LooksLikeCard,
};

bool mayReadAtFullSize(const Reason& reason)
{
    return std::find(std::begin(readableAtFullSize), std::end(readableAtFullSize), reason.kind)
        != std::end(readableAtFullSize);
}

qsizetype photosToRetry(const QList<UIFile>& files, const RunFacts& run)
{
    const bool ended = run.phase == RunFacts::Phase::Completed || run.phase == RunFacts::Phase::Stopped;
    if (!ended || run.maximizeAccuracy) return 0;
    return std::count_if(
        files.cbegin(), files.cend(), [](const UIFile& file) { return mayReadAtFullSize(file.outcome.reason); });
}

static QString photosText(qsizetype photos)
{
    return photos == 1 ? QStringLiteral("1 photo shows a QR code that could not be read")
                       : QStringLiteral("%1 photos show a QR code that could not be read").arg(photos);
}

QString line(qsizetype photos)
{
    return QStringLiteral("%1; Maximize Accuracy reads every photo at full size and may read %2.")
        .arg(photosText(photos), photos == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

QString commandLine(qsizetype photos)
{
    return QStringLiteral("%1; --maximize-accuracy reads every photo at full size and may read %2")
        .arg(photosText(photos), photos == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

} // namespace AccuracySuggestion
