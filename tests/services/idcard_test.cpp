/*
 * Checks each rule of CheckIDCardNo against a table of numbers, each paired with the one message
 * it must raise (empty for a valid number). FixedToday pins the clock to a single day, so the date
 * rules give the same results on any run. For each case, ScriptedMessages records what would have
 * been shown. A valid number must show nothing. An invalid one must show exactly one message, with
 * only an Ok button and the caption the table expects.
 */
#include "core/clock.h"
#include "services/idcardcheck.h"

#include "support/scripted_messages.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Sets the process clock through setClock to noon of the given day for the object's lifetime. The
// destructor passes setClock an empty function, so no fixed clock is left behind for later tests.
struct FixedToday
{
    explicit FixedToday(QDate today) { setClock([today] { return QDateTime(today, QTime(12, 0)); }); }
    ~FixedToday() { setClock({}); }
};

const QString LengthMsg = QStringLiteral("请输入新代18位身份证号码！");
const QString LastCharMsg = QStringLiteral("末尾字符验证不通过，请输入正确的身份证号码！");
const QString BadDateMsg = QStringLiteral("出生日期验证不通过，日期无效，请输入正确的身份证号码！");
const QString FutureMsg = QStringLiteral("出生日期验证不通过，年龄为负，请输入正确的身份证号码！");
const QString CheckMsg = QStringLiteral("末尾验证码验证不通过，请输入正确的身份证号码！");

// Builds the message naming a failing character by its 1-based position, e.g. positionMsg(11) for
// the letter in the eleventh place of the first position case.
QString positionMsg(int p)
{
    return QStringLiteral("第%1位字符验证不通过，请输入正确的身份证号码！").arg(p);
}

} // namespace

TEST(IdCard, EachRuleGivesItsMessage)
{
    // This must outlive the loop. Against 10 March 2024, the number born that day passes and the
    // one born on 11 March gives FutureMsg.
    FixedToday today(QDate(2024, 3, 10));
    const struct { QString number; QString message; } cases[] = {
        // passing numbers: no message
        {"11010519491231002X", {}},
        {"11010519491231002x", {}},
        {"440524188001010014", {}},
        {"110105196002290014", {}},   // 29 February 1960
        {"110105202403100013", {}},   // born today
        {"110105900520001", {}},      // old form: 1990-05-20, no check character
        // length
        {"1101051949123100", LengthMsg},
        {"11010519491231002", LengthMsg},
        {"１１０１０５１９４９１２３１００２Ｘ", LengthMsg},
        {"", LengthMsg},
        // positions
        {"1101051949A231002X", positionMsg(11)},
        {"X1010519491231002X", positionMsg(1)},
        {"11010519491231002XX", LengthMsg},
        {"11010519491231 02X", positionMsg(15)},
        {"11010590052000X", positionMsg(15)},
        {"1101059005200", LengthMsg},
        {"110105194912310笔X", positionMsg(16)}, // a Chinese character is two bytes
        // last character before the date
        {"11010519493031002Y", LastCharMsg},
        // dates
        {"110105199002300011", BadDateMsg},
        {"110105000001010017", BadDateMsg},   // year 0
        {"110105199013010011", BadDateMsg},
        {"110105900230001", BadDateMsg},
        {"110105000229001", BadDateMsg},      // old form: 1900 was no leap year
        {"110105202403110019", FutureMsg},
        // check character
        {"110105194912310021", CheckMsg},
        {"21010519491231002X", CheckMsg},
        {"11010519491231003X", CheckMsg},
        {"110105196002290013", CheckMsg},
        {"11010519600229001X", CheckMsg},
    };
    for (const auto &c : cases) {
        // A fresh recorder for each case, so shown() holds only the messages of this number.
        test::ScriptedMessages messages;
        // The number must be valid exactly when its row has no message; streaming the number names
        // the failing row.
        EXPECT_EQ(CheckIDCardNo(c.number), c.message.isEmpty()) << c.number.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty()) << c.number.toStdString();
        } else {
            // An assertion rather than an expectation, because front() below needs a non-empty
            // list.
            ASSERT_EQ(messages.shown().size(), 1) << c.number.toStdString();
            EXPECT_EQ(messages.lastText(), c.message) << c.number.toStdString();
            EXPECT_EQ(messages.shown().front().buttons, MsgButtons::Ok);
            EXPECT_EQ(messages.shown().front().caption, QStringLiteral("笔录"));
        }
    }
}
