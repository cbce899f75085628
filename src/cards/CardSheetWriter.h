#pragma once

#include "tools/CardSheetRequest.h"
#include "tools/OutputPath.h"

class CardSheet;

// Writes card sheets as PDF files. Safe on a worker thread: it paints on a
// QPdfWriter only, never on a window.
namespace CardSheetWriter {

// The cards of the request's list: one an entry, or, with a caption, one a
// roster key; why there are none, naming the file, or empty. notice gets the
// roster's rows left out (no key, a key again), naming the file.
QString cardsOf(const CardSheetRequest& request, QList<CardText>& cards, QString* notice = nullptr);

// Where the request's sheet goes, and what it must leave alone: its list,
// the photos loaded.
OutputPath::Target targetOf(const CardSheetRequest& request);

// Reads the request's list, lays the cards out and writes the PDF: all of
// it, or nothing and the reason.
CardSheetResult write(const CardSheetRequest& request);

// Writes a laid-out sheet to the target; an error names the file.
QString writePdf(const CardSheet& sheet, const OutputPath::Target& target);

} // namespace CardSheetWriter
