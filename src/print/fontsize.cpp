/*
 * Maps Chinese type-size names to point sizes and back through one table ordered smallest first.
 * TypeSizeNames builds its list from the table once; pointSizeOfName and TypeSizeNameOf scan the
 * table in order, and FontSizeOfName only formats pointSizeOfName's number as text.
 */
#include "print/fontsize.h"

#include <utility>

namespace bilu {

namespace {

constexpr std::pair<const char16_t *, int> Sizes[] = {
    {u"小五", 10}, {u"五号", 11}, {u"小四", 12}, {u"四号", 14}, {u"小三", 15}, {u"三号", 16},
    {u"小二", 18}, {u"二号", 22}, {u"小一", 24}, {u"一号", 26}, {u"小初", 36}, {u"初号", 42},
};

} // namespace

const QStringList &TypeSizeNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const auto &size : Sizes)
            all.append(QString::fromUtf16(size.first));
        return all;
    }();
    return names;
}

int pointSizeOfName(const QString &name)
{
    for (const auto &[n, points] : Sizes) {
        if (name == QStringView(n))
            return points;
    }
    // Any name not in the table, the empty text included, falls back to 16, the size listed for
    // "三号".
    return 16;
}

QString TypeSizeNameOf(const QString &stored)
{
    const QString text = stored.trimmed();
    bool ok = false;
    // toInt accepts only a whole number, so "16" matches 三号 by its points while "16.0" or "三号 "
    // before trimming would not match by number.
    const int points = text.toInt(&ok);
    for (const auto &[n, p] : Sizes) {
        // A text matches either as a name or, when it parsed, by its point size; the first row
        // that matches wins.
        if (text == QStringView(n) || (ok && points == p))
            return QString::fromUtf16(n);
    }
    return {};
}

QString FontSizeOfName(const QString &name)
{
    return QString::number(pointSizeOfName(name));
}

} // namespace bilu
