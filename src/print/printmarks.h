#pragma once

#include "print/gbktext.h"

#include <QString>

namespace bilu {

struct PrintLayout;

// The punctuation sets of the print layout that line breaking and justification follow.
struct PrintMarks
{
    MarkSet closing;        // print_bdfh: may not begin a line
    MarkSet opening;        // print_bdfh_: may not end a line
    MarkSet noStretch;      // print_yfh: take no stretch after them
    MarkSet pictureMarks;   // print_zfh: further marks the line pictures squeeze
    MarkSet openBrackets;   // print_zfh1: opening brackets, no stretch either

    static PrintMarks fromTexts(const QString &bdfh, const QString &bdfh_, const QString &yfh, const QString &zfh,
                                const QString &zfh1);
    static PrintMarks fromLayout(const PrintLayout &layout);
    // The sets of a layout that leaves them to their defaults.
    static PrintMarks defaults();
};

} // namespace bilu
