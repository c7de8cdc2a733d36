/*
 * Builds the five punctuation sets from a print layout's mark texts. defaults() first runs a fresh
 * layout through ApplyDefaults.
 */
#include "print/printmarks.h"

#include "services/session.h"

namespace bilu {

PrintMarks PrintMarks::fromTexts(const QString &bdfh, const QString &bdfh_, const QString &yfh, const QString &zfh,
                                 const QString &zfh1)
{
    // Aggregate order matters: the arguments fill closing, opening, noStretch, pictureMarks and
    // openBrackets in that order.
    return {MarkSet(bdfh), MarkSet(bdfh_), MarkSet(yfh), MarkSet(zfh), MarkSet(zfh1)};
}

PrintMarks PrintMarks::fromLayout(const PrintLayout &layout)
{
    return fromTexts(layout.print_bdfh, layout.print_bdfh_, layout.print_yfh, layout.print_zfh, layout.print_zfh1);
}

PrintMarks PrintMarks::defaults()
{
    PrintLayout layout;
    ApplyDefaults(layout);
    return fromLayout(layout);
}

} // namespace bilu
