#include "widgets/gbklimit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace bilu;

namespace {

// One key press per character (a surrogate pair is one character).
void typeText(QLineEdit *edit, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, typed, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, typed, Qt::NoModifier);
    }
}

} // namespace

TEST(GbkLength, TypingStopsAtTheByteLimit)
{
    struct Case { int limit; QString typed; QString kept; };
    const QList<Case> cases = {
        {16, QStringLiteral("一二三四五六七八九"), QStringLiteral("一二三四五六七八")},
        {4, QStringLiteral("ab中c"), QStringLiteral("ab中")},
        {5, QStringLiteral("ab中文"), QStringLiteral("ab中")},   // no half character
        {4, QStringLiteral("a😀bc"), QStringLiteral("a😀b")},   // counted as one double-byte character
    };
    for (const Case &c : cases) {
        GbkLineEdit edit;
        edit.setMaxBytes(c.limit);
        typeText(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.kept) << qPrintable(c.typed);
    }
}

TEST(GbkLength, PasteIsCutAndProgramTextIsLeftAlone)
{
    GbkLineEdit edit;
    edit.setMaxBytes(6);
    edit.setText(QStringLiteral("甲"));
    edit.end(false);
    QApplication::clipboard()->setText(QStringLiteral("乙丙丁"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("甲乙丙"));

    // A longer text set by the program stays; typing more is refused, deleting works.
    edit.setText(QStringLiteral("一二三四五"));
    edit.end(false);
    typeText(&edit, QStringLiteral("六"));
    EXPECT_EQ(edit.text(), QStringLiteral("一二三四五"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("一二三四"));

    edit.setMaxBytes(0);
    typeText(&edit, QStringLiteral("五六"));
    EXPECT_EQ(edit.text(), QStringLiteral("一二三四五六"));

    // A combo box's entry is taken whole when chosen, typing is limited.
    QComboBox combo;
    combo.setEditable(true);
    SetGbkMaxLength(&combo, 4);
    combo.addItem(QStringLiteral("很长的列表项"));
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("很长的列表项"));
    combo.setEditText(QString());
    typeText(combo.lineEdit(), QStringLiteral("一二三"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("一二"));
}

TEST(GbkLength, LineBreaksNeverEnterHoweverTextArrives)
{
    // Typed keys, a paste (Linux line breaks are LF alone), an input-method commit, the
    // program: each way meets the same rules.
    const std::function<void(GbkLineEdit &, const QString &)> ways[] = {
        [](GbkLineEdit &e, const QString &t) { typeText(&e, t); },
        [](GbkLineEdit &e, const QString &t) {
            QApplication::clipboard()->setText(t);
            e.paste();
        },
        [](GbkLineEdit &e, const QString &t) {
            QInputMethodEvent event;
            event.setCommitString(t);
            QApplication::sendEvent(&e, &event);
        },
        [](GbkLineEdit &e, const QString &t) { e.setText(e.text() + t); },
    };
    for (size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        GbkLineEdit edit;
        edit.setLineBreaksRemoved(true);
        ways[way](edit, QStringLiteral("南京\n玄武\r\n中山\r路"));
        EXPECT_EQ(edit.text(), QStringLiteral("南京玄武中山路"));
    }

    // Line breaks go before the byte limit counts.
    GbkLineEdit edit;
    edit.setMaxBytes(8);
    edit.setLineBreaksRemoved(true);
    QApplication::clipboard()->setText(QStringLiteral("一\n二\n三\n四\n五"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("一二三四"));
}
