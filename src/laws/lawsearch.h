#pragma once

#include "laws/lawlibrary.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace bilu {

// The number in Chinese numerals as law articles are numbered: 10 "十", 105 "一百零五",
// 1010 "一千零一十", 100000 "十万"; 0 "零". Decimal places follow "点" digit by digit.
QString NumberToChineseNumeral(double number);

// What a search looks for: the phrase box's text as typed, or, when the article-number
// box holds text, "第" + the number in Chinese numerals + "条".
struct SearchPhrase
{
    bool ok = true;
    QString phrase;
    QString error; // when !ok: the message for an article number that is not a whole
                   // number from 0 to 2147483647
};
SearchPhrase BuildSearchPhrase(const QString &phraseText, const QString &articleText);

// Where the phrase occurs in the text, left to right: Latin letters match whatever their
// case, the next search starts right after a hit (overlaps are not counted). An empty
// phrase occurs nowhere.
QList<qsizetype> FindPhrase(QStringView text, QStringView phrase);

// One file with hits: the item, its text (LF line ends) and where the phrase occurs.
struct LawHit
{
    QString item;
    QString text;
    QList<qsizetype> positions;
};

// Reads the text file of every item in order (empty items and items without a file are
// skipped) and returns those in which the phrase occurs. Each search reads the files
// afresh.
QList<LawHit> SearchLibrary(const LawLibrary &library, const QStringList &items, const QString &phrase);

} // namespace bilu
