#pragma once

#include "platform/report/displaylist.h"

#include <QImage>
#include <QList>
#include <QString>

class QPainter;
class QPrinter;

namespace bilu::report {

// The preview shows what is visible, printing and exports what is printable.
enum class RenderTarget { Preview, Print };

// Draws a page in report units in the painter's current coordinate system, the paper's top
// left corner at its origin. One renderer serves the screen, printers, PDF and images.
void renderPage(QPainter &painter, const DisplayPage &page, RenderTarget target);

// The page as an image at the resolution given (96: one pixel per report unit).
QImage renderPageImage(const DisplayPage &page, qreal dotsPerInch = UnitsPerInch,
                       RenderTarget target = RenderTarget::Preview);

// Writes the pages as a PDF file. The file is written under a temporary name and renamed
// when complete, so a failure leaves the old file or none; it raises Error.
void writePdf(const QString &path, const QList<DisplayPage> &pages, const QString &title = {});

// Prints the pages numbered from..to (1-based, inclusive; 0 for the first or last page).
void printPages(QPrinter &printer, const QList<DisplayPage> &pages, int from = 0, int to = 0);

} // namespace bilu::report
