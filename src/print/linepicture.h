#pragma once

#include "platform/report/measurer.h"
#include "platform/report/pagemodel.h"
#include "print/justify.h"
#include "print/printmarks.h"

#include <QString>

// Line pictures: a body line that is not exactly a line wide, drawn as wide as the page by
// spacing its characters apart or squeezing its punctuation, with its own rule under it.
namespace bilu {

// Counting helpers; sets are matched by whole character.
int CountPlainChars(const QString &text, const PrintMarks &marks);     // single-byte, or double-byte in none of yfh, zfh, zfh1
QString PunctuationChars(const QString &text, const PrintMarks &marks); // double-byte characters in yfh or zfh, in order
int CountPunctuation(const QString &text, const PrintMarks &marks);
int CountInnerPunctuation(const QString &text, const PrintMarks &marks); // those starting after byte 2
int CountInnerOpeners(const QString &text, const PrintMarks &marks);     // double-byte zfh1 not at byte 1

enum class PictureVariant {
    FixedSize,   // 16 points, dashed rule: the plain paragraph mode and hanging continuation lines
    BodySize     // the body size, solid rule: standard lines of the indent mode
};

struct LinePictureInput
{
    int pageWidth = 604;          // the picture's width
    QString fontName;             // thnr_font
    qreal bodyPointSize = 16;     // FontSizeOfName(thnr_size)
    Indent indent = Indent::Hanging;
    const PrintMarks *marks = nullptr;
    const report::TextMeasurer *measurer = nullptr;
};

// The characters of the line at their places in the picture, in drawing order (a squeezed
// opening bracket is pulled half a mark left and the character before it drawn again on top).
report::BodyLine RenderLinePicture(const QString &line, PictureVariant variant, const LinePictureInput &in);

} // namespace bilu
