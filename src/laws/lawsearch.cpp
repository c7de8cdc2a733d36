/*
 * Turns user input into a search phrase and finds that phrase in a library's text files.
 * NumberToChineseNumeral writes an article number in Chinese numerals, which BuildSearchPhrase
 * wraps as "第…条" when an article number is given. FindPhrase lists the case-insensitive,
 * non-overlapping hits in one text. SearchLibrary applies it to each item's GBK file on up to
 * eight threads, first skipping files whose raw bytes cannot contain the phrase.
 */
#include "laws/lawsearch.h"

#include "core/gbk.h"
#include "core/safenames.h"
#include "core/textfile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace bilu {
namespace {

// Units[k] is the unit after a digit with k further integer digits: index 0 marks the point, 1 to
// 3 are 十百千, 4 is 万, 8 is 亿.
const QString Units = QStringLiteral("点十百千万十百千亿十百千");
const QString Digits = QStringLiteral("零一二三四五六七八九");

// The decimal text of a non-negative number: an integer without a decimal part, else its
// decimal places without trailing zeros.
QString decimalText(double number)
{
    // A whole value prints without a point. Any other prints with 15 decimals, then trailing zeros
    // are chopped: 2.5 gives "2.500000000000000" and then "2.5".
    if (number == double(qint64(number)))
        return QString::number(qint64(number));
    QString text = QString::number(number, 'f', 15);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace

QString NumberToChineseNumeral(double number)
{
    if (number == 0)
        return QStringLiteral("零");
    if (number < 0)
        return QStringLiteral("负") + NumberToChineseNumeral(-number);

    QString text = decimalText(number);
    // A whole number gets a point appended, so the loop always reaches the point position.
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1Char('.');
    const qsizetype point = text.indexOf(QLatin1Char('.')) + 1; // 1-based, as the units count

    QString result;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const QChar c = text[i - 1];
        if (i < point) {
            result += Digits[c.digitValue()];
            // unit is the count of integer digits after this one. For "105.": '1' takes 百, '0'
            // takes 十 and '5' takes 点, giving "一百零十五点".
            const qsizetype unit = point - i - 1;
            // Digits beyond the twelfth integer place get no unit.
            if (unit < Units.size())
                result += Units[unit];
        } else if (i == point) {
            // The replacements run once, when the loop reaches the point, so they touch only the
            // integer part, and the three-character patterns go first. "一百零十五点" becomes "一百零五点" by
            // "零十" to "零".
            static const std::pair<const char16_t *, const char16_t *> replacements[] = {
                {u"零十零", u"零"}, {u"零百零", u"零"}, {u"零千零", u"零"}, {u"零十", u"零"}, {u"零百", u"零"},
                {u"零千", u"零"},   {u"零万", u"万"},   {u"零亿", u"亿"},   {u"亿万", u"亿"}, {u"零点", u"点"}};
            for (const auto &[from, to] : replacements)
                result.replace(QString::fromUtf16(from), QString::fromUtf16(to));
        } else {
            result += Digits[c.digitValue()];
        }
    }
    // Drops the point a whole number ends with: "一百零五点" becomes "一百零五".
    if (result.endsWith(Units[0]))
        result.chop(1);
    // A number below one starts with the point, so a zero is put before it: 0.5 gives "点五", then
    // "零点五".
    if (result.startsWith(Units[0]))
        result.prepend(Digits[0]);
    // Article numbers read "十", not "一十": 10 goes "一十零点", then "一十点", then "一十", and ends as "十".
    if (result.size() > 1 && result[0] == Digits[1] && result[1] == Units[1])
        result.remove(0, 1);
    return result;
}

SearchPhrase BuildSearchPhrase(const QString &phraseText, const QString &articleText)
{
    SearchPhrase result;
    // Texts are searched with LF line ends; a pasted phrase may hold CR LF.
    result.phrase = QString(phraseText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (articleText.isEmpty())
        return result;
    // Full-width digits arrive from input methods in full-width mode.
    const QString digits = articleText.trimmed().normalized(QString::NormalizationForm_KC);
    bool ok = false;
    // toInt fails on anything but digits and on values beyond int, hence the range in the message;
    // negatives are refused too.
    const int number = digits.toInt(&ok, 10);
    if (!ok || number < 0) {
        result.ok = false;
        result.error = QStringLiteral("“%1”不是有效的条款号，请输入0至2147483647之间的整数。").arg(articleText.trimmed());
        return result;
    }
    // An article number replaces the typed phrase entirely.
    result.phrase = QStringLiteral("第") + NumberToChineseNumeral(number) + QStringLiteral("条");
    return result;
}

QList<qsizetype> FindPhrase(QStringView text, QStringView phrase)
{
    QList<qsizetype> positions;
    if (phrase.isEmpty())
        return positions;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(phrase, from, Qt::CaseInsensitive);
        if (hit < 0)
            break;
        positions.append(hit);
        // The next search starts after the hit, so "aaaa" with "aa" gives 0 and 2 only.
        from = hit + phrase.size();
    }
    return positions;
}

QList<LawHit> SearchLibrary(const LawLibrary &library, const QStringList &items, const QString &phrase)
{
    if (phrase.isEmpty())
        return {};
    QStringList paths;
    paths.reserve(items.size());
    const QString folder = library.folder();
    for (const QString &item : items)
        paths << (item.isEmpty() ? QString() : SafeChildPath(folder, item + QStringLiteral(".txt")));

    // A phrase without letter case or line breaks occurs in a text only where its GBK
    // bytes occur in the file: files without them need no decoding.
    const bool byBytes = phrase.toCaseFolded() == phrase && phrase.toUpper() == phrase
                         && !phrase.contains(QLatin1Char('\n')) && !phrase.contains(QLatin1Char('\r'))
                         && Gbk::canEncode(phrase);
    const QByteArray needle = Gbk::encode(phrase);

    // The files are read by several threads; the hits keep the order of the items.
    std::vector<std::optional<LawHit>> found(size_t(items.size()));
    // next is the shared work counter. Each worker claims the next unclaimed index, so each item
    // is read by one thread, and each writes only its own slot of found, needing no lock.
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < items.size(); i = next++) {
            if (paths[i].isEmpty())
                continue;
            const std::optional<QByteArray> content = ReadFileBytes(paths[i]);
            // Unreadable files are skipped; the byte check runs only when byBytes proved it sound.
            if (!content
                || (byBytes && !memmem(content->constData(), size_t(content->size()), needle.constData(), size_t(needle.size()))))
                continue;
            // The decoded text goes into the hit, so the caller needs no second read.
            QString text = DecodeGbkText(*content);
            QList<qsizetype> positions = FindPhrase(text, phrase);
            if (!positions.isEmpty())
                found[size_t(i)] = LawHit{items[i], std::move(text), std::move(positions)};
        }
    };
    // Hardware threads, at least 1, at most 8 and at most one per item: 4 cores and 100 items give
    // 4, and 3 items give 3.
    const int threads = int(std::clamp<qsizetype>(std::thread::hardware_concurrency(), 1, std::min<qsizetype>(8, items.size())));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    // The calling thread works too, so only threads-1 helpers are started.
    work();
    for (std::thread &t : helpers)
        t.join();

    QList<LawHit> hits;
    // Collecting the slots in index order keeps the hits in item order, whichever thread found
    // them.
    for (std::optional<LawHit> &hit : found) {
        if (hit)
            hits.append(std::move(*hit));
    }
    return hits;
}

} // namespace bilu
