#include "CardSheetWriter.h"

#include "CardLayout.h"
#include "CardSheet.h"

#include "tools/EntryList.h"
#include "tools/OutputFile.h"
#include "tools/RosterCards.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace CardSheetWriter {

static QString inFile(const QString& path, const QString& why)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
}

QString cardsOf(const CardSheetRequest& request, QList<CardText>& cards, QString* notice)
{
    if (request.caption.isEmpty()) {
        const EntryList::Result list = EntryList::read(request.list.path, request.list.column);
        if (!list.ok()) return list.error;
        for (const QString& entry : list.entries)
            cards.append({ entry, entry });
        return {};
    }
    RosterChoice choice;
    choice.path = request.list.path;
    choice.keyColumn = request.list.column;
    const RosterFile::Result roster = RosterFile::load(choice);
    if (!roster.ok()) return roster.error;
    cards = RosterCards::cardsOf(*roster.roster, request.caption);
    if (notice && !roster.roster->notice.isEmpty()) *notice = inFile(request.list.path, roster.roster->notice);
    return {};
}

OutputPath::Target targetOf(const CardSheetRequest& request)
{
    return { request.outPath, QStringLiteral("pdf"), { request.list.path }, request.photos, request.replace };
}

CardSheetResult write(const CardSheetRequest& request)
{
    const OutputPath::Target target = targetOf(request);
    if (const QString refused = OutputPath::refusal(target); !refused.isEmpty()) return { 0, 0, refused, {} };
    QList<CardText> cards;
    QString notice;
    if (const QString failed = cardsOf(request, cards, &notice); !failed.isEmpty()) return { 0, 0, failed, {} };
    QString why;
    const CardSheet sheet = CardSheet::plan(cards, request.perPage, request.paper, &why);
    if (!why.isEmpty()) return { 0, 0, inFile(request.list.path, why), {} };
    if (const QString failed = writePdf(sheet, target); !failed.isEmpty()) return { 0, 0, failed, {} };
    CardSheetResult result { int(sheet.faces().size()), sheet.pages(), {}, notice };
    if (const QList<int> lacking = sheet.entriesLackingGlyphs(); !lacking.isEmpty()) {
        QStringList numbers;
        for (const int entry : lacking)
            numbers.append(QString::number(entry));
        if (!result.warning.isEmpty()) result.warning += QStringLiteral("; ");
        result.warning += QStringLiteral("%1: no installed font has every character of %2 %3; the text on %4 shows "
                                         "a box for each, and the code is right")
                              .arg(QDir::toNativeSeparators(request.list.path),
                                  lacking.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
                                  numbers.join(QStringLiteral(", ")),
                                  lacking.size() == 1 ? QStringLiteral("its card") : QStringLiteral("their cards"));
    }
    return result;
}

QString writePdf(const CardSheet& sheet, const OutputPath::Target& target)
{
    return OutputFile::write(target, [&sheet](QFileDevice& file) {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Velmora"));
        pdf.setTitle(QStringLiteral("QR cards"));
        pdf.setResolution(int(CardLayout::dotsPerInch));
        pdf.setPageSize(QPageSize(sheet.paper() == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) return QStringLiteral("could not start the PDF");
        for (int page = 0; page < sheet.pages(); ++page) {
            if (page > 0) pdf.newPage();
            sheet.paintPage(painter, page);
        }
        painter.end();
        return QString();
    });
}

} // namespace CardSheetWriter
