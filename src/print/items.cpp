/*
 * Takes apart one line of the layout's item file, each function on its own so a caller asks only
 * for the part it needs. Caption and suffix first strip the flag and alignment letters with
 * withoutLetters and then cut at the first "{", after the last "}" and before the first "-";
 * braced text, variable names, width, flag and alignment read the line as given. Empty or
 * malformed input yields empty results.
 */
#include "print/items.h"

#include "core/gbk.h"

namespace bilu {
namespace {

QString withoutLetters(const QString &value, ItemLetters letters)
{
    QString r = value;
    // Each listed letter is removed wherever it occurs, in either case, not only at the start:
    // "Sfoo" becomes "oo".
    const QString removed = letters == ItemLetters::SettingsForm ? QStringLiteral("SFCLRW") : QStringLiteral("SFCLR");
    for (const QChar c : removed)
        r.remove(c, Qt::CaseInsensitive);
    return r;
}

} // namespace

QString ItemBracedText(const QString &value)
{
    // Both braces must be present, and the close is searched only after the open: "a{b}c" gives
    // "b", "}{a" gives nothing.
    const qsizetype open = value.indexOf(u'{');
    if (open < 0 || !value.contains(u'}'))
        return {};
    const QString t = value.mid(open + 1);
    const qsizetype close = t.indexOf(u'}');
    return close < 0 ? QString() : t.left(close);
}

QString ItemVarNames(const QString &value)
{
    if (!value.contains(u'['))
        return {};
    QString t = value;
    QString result;
    // Each pass takes the text between the first "[" and the next "]" and drops everything through
    // that "]": "[a]x[b]" gives "ab", and in "x]y[z]" the first pass skips "x" because its "["
    // lies after the "]".
    for (qsizetype q = t.indexOf(u']'); q >= 0; q = t.indexOf(u']')) {
        const qsizetype o = t.indexOf(u'[');   // -1: everything before the "]" counts
        if (o < q)
            result += QStringView(t).mid(o + 1, q - o - 1);
        t = t.mid(q + 1);
    }
    return result;
}

QString ItemCaption(const QString &value, ItemLetters letters)
{
    // A line of at most one GBK byte, such as a lone flag letter, has neither caption nor suffix.
    if (Gbk::byteLength(value) <= 1)
        return {};
    const QString r = withoutLetters(value, letters);
    const qsizetype open = r.indexOf(u'{');
    if (open >= 0)
        return r.left(open);
    const qsizetype dash = r.indexOf(u'-');
    // Without a brace the caption ends at the first "-": "姓名-8" gives "姓名"; with no dash, or a
    // dash first, the whole stripped line is used.
    const QString c = dash >= 0 ? r.left(dash) : QString();
    return c.isEmpty() ? r : c;
}

QString ItemSuffix(const QString &value, ItemLetters letters)
{
    if (Gbk::byteLength(value) <= 1)
        return {};
    QString t = withoutLetters(value, letters);
    // Repeated cuts keep the text after the last "}", and the suffix runs to the next "-":
    // "{[x]}岁-4" gives "岁", while no dash gives no suffix.
    for (qsizetype close = t.indexOf(u'}'); close >= 0; close = t.indexOf(u'}'))
        t = t.mid(close + 1);
    const qsizetype dash = t.indexOf(u'-');
    return dash >= 0 ? t.left(dash) : QString();
}

QString ItemWidth(const QString &value)
{
    const qsizetype dash = value.indexOf(u'-');
    // The width is all text after the first dash, so "{[x]}-4" gives "4".
    return dash >= 0 ? value.mid(dash + 1) : QString();
}

QChar ItemFlag(const QString &value)
{
    return value.isEmpty() ? QChar() : value.front();
}

ItemAlign ItemAlignment(const QString &value)
{
    // The whole line is searched, so a letter in the caption or template text counts as well as
    // one after the flag.
    ItemAlign align = ItemAlign::Justify;
    if (value.contains(u'L'))
        align = ItemAlign::Left;
    if (value.contains(u'R'))
        align = ItemAlign::Right;
    if (value.contains(u'C'))
        align = ItemAlign::Center;
    return align;
}

} // namespace bilu
