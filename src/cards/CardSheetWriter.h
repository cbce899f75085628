#pragma once

#include "tools/CardSheetRequest.h"

class CardSheet;

// Writes card sheets as PDF files. Safe on a worker thread: it paints on a
// QPdfWriter only, never on a window.
namespace CardSheetWriter {

// Reads the request's list, lays the cards out and writes the PDF: all of
// it, or nothing and the reason.
CardSheetResult write(const CardSheetRequest& request);

// Writes a laid-out sheet to path; an error names the file.
QString writePdf(const CardSheet& sheet, const QString& path);

} // namespace CardSheetWriter
