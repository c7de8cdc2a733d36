#pragma once

#include "print/printmarks.h"

#include <QList>
#include <QString>

// Justification of short body lines. The free width of a line is given to the gaps after
// its characters in shares ("fillers"): the head of the line (a question or answer prefix,
// the four indent spaces) and the marks that take no stretch get none, the first gaps
// get one more than the others. The renderer spaces the characters by these shares, so
// nothing but the line's own characters is ever drawn.
namespace bilu {

enum class Indent { None, Hanging, FirstLine };
// "无", "首行缩进" and anything else (the default "悬挂缩进") for thnr_sj.
Indent indentOfName(const QString &name);

enum class LineVariant { Standard, Hanging };

// True when the text begins with "问：", "答：", "问:" or "答:".
bool beginsWithPrefix(QStringView text);

// Characters that take stretch: every single-byte character, and every other character
// not in print_yfh or print_zfh1.
int CountSpacingChars(const QString &text, const PrintMarks &marks);

// The fillers after each character of the line: n per gap, one more in the first rem gap
// positions; the head of the line (k characters), the last character, the no-stretch marks
// and the character before a final closing mark get no group of n.
QList<int> SpreadFiller(const QString &line, int n, int rem, Indent indent, const PrintMarks &marks);

struct JustifyInput
{
    int lineBytes = 56;        // W, the width of a full line
    int charHeight = 21;       // the body font's text height
    Indent indent = Indent::Hanging;
    const PrintMarks *marks = nullptr;
};

// The fillers that stretch a line shorter than W to the full width (empty when it takes
// none).
QList<int> JustifyLine(const QString &line, LineVariant variant, const JustifyInput &in);

// RoundEven: the nearest integer, a half to the even neighbour.
int roundEven(double x);

} // namespace bilu
