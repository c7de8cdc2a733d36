/*
 * Checks an identity number in the order length, digits, last character, birth date and check
 * character, and returns the message of the first failure. The text is first turned into a
 * byte-like sequence in which each non-ASCII character takes two non-digit slots, so the length
 * and positions follow GBK byte counts.
 */
#include "core/idcard.h"

#include "core/clock.h"

#include <vector>

namespace bilu {
namespace {

// The number as the bytes the checks look at: ASCII characters as themselves, any other
// character as two bytes that are not digits.
std::vector<char16_t> bytesOf(const QString &text)
{
    std::vector<char16_t> bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            bytes.push_back(u);
        } else {
            // 0xFFFF is not a digit, so a full-width character fails the digit check at its own
            // position.
            bytes.insert(bytes.end(), 2, 0xFFFF);
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
    return bytes;
}

bool isDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

int digitsAt(const std::vector<char16_t> &bytes, size_t from, size_t count)
{
    int value = 0;
    for (size_t i = from; i < from + count; ++i)
        value = value * 10 + (bytes[i] - '0');
    return value;
}

} // namespace

QString IDCardProblem(const QString &idNo)
{
    const std::vector<char16_t> b = bytesOf(idNo);
    const size_t length = b.size();
    if (length != 15 && length != 18)
        return QStringLiteral("请输入新代18位身份证号码！");

    // The 15-character form is all digits; the 18-character form has 17 digits and then a digit, X
    // or x.
    const size_t digits = length == 15 ? 15 : 17;
    for (size_t p = 0; p < digits; ++p) {
        if (!isDigit(b[p]))
            return QStringLiteral("第%1位字符验证不通过，请输入正确的身份证号码！").arg(p + 1);
    }
    if (length == 18 && !isDigit(b[17]) && b[17] != 'X' && b[17] != 'x')
        return QStringLiteral("末尾字符验证不通过，请输入正确的身份证号码！");

    // Birth date: positions 7-12 after "19" in the old form, 7-14 in the new one.
    const QDate birth = length == 15 ? QDate(1900 + digitsAt(b, 6, 2), digitsAt(b, 8, 2), digitsAt(b, 10, 2))
                                     : QDate(digitsAt(b, 6, 4), digitsAt(b, 10, 2), digitsAt(b, 12, 2));
    // QDate rejects impossible dates such as month 13 or 30 February, so these fail here.
    if (!birth.isValid())
        return QStringLiteral("出生日期验证不通过，日期无效，请输入正确的身份证号码！");
    if (birth > currentDate())
        return QStringLiteral("出生日期验证不通过，年龄为负，请输入正确的身份证号码！");
    if (length == 15)
        return QString();

    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    // The check character joins the sum with weight 1, and X counts as 10. A valid number leaves
    // remainder 1 when divided by 11.
    int sum = isDigit(b[17]) ? b[17] - '0' : 10;
    for (size_t p = 0; p < 17; ++p)
        sum += (b[p] - '0') * weights[p];
    if (sum % 11 != 1)
        return QStringLiteral("末尾验证码验证不通过，请输入正确的身份证号码！");
    return QString();
}

} // namespace bilu
