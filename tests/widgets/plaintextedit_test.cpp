// What a multi-line text takes from a paste or a drop: one copy of the offered text, asked
// for once, and nothing from data that offers none.
#include "widgets/plaintextedit.h"

#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace bilu;

namespace {

// Offered data that counts the questions asked of it: under X11 each question to another
// program's clipboard is a round trip, during which that program may change or go.
class CountedData : public QMimeData
{
public:
    mutable int formatQuestions = 0;
    mutable int dataQuestions = 0;

    QStringList formats() const override
    {
        ++formatQuestions;
        return QMimeData::formats();
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        ++dataQuestions;
        return QMimeData::retrieveData(mimeType, type);
    }
};

} // namespace

TEST(PlainTextEdit, APasteAsksTheClipboardForItsTextOnly)
{
    PlainTextEdit edit;
    edit.setPlainText(QStringLiteral("前"));
    edit.moveCursor(QTextCursor::End);
    auto *offered = new CountedData;
    offered->setText(QStringLiteral("一\n二\t三"));
    QApplication::clipboard()->setMimeData(offered);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("前一\n二\t三"));
    EXPECT_EQ(offered->formatQuestions, 0);
    EXPECT_GE(offered->dataQuestions, 1);
    // The paste is one step to undo.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("前"));
}

// A clipboard that offers nothing (empty, or its owner gone or changing it while asked) or
// data of another kind, and a text that cannot be changed: nothing is inserted, and nothing
// crashes (Qt 6.4.2's own insertion reads the first of the offered formats unchecked).
TEST(PlainTextEdit, NothingOfferedOrNothingEditableInsertsNothing)
{
    const auto picture = [] {
        auto *data = new QMimeData;
        data->setImageData(QImage(2, 2, QImage::Format_RGB32));
        return data;
    };
    const auto text = [] {
        auto *data = new QMimeData;
        data->setText(QStringLiteral("新"));
        return data;
    };
    const struct
    {
        const char *name;
        bool readOnly;
        std::function<QMimeData *()> offer;
    } cases[] = {
        {"nothing", false, [] { return new CountedData; }},
        {"a picture", false, picture},
        {"a text to a read-only text", true, text},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlainTextEdit edit;
        edit.setPlainText(QStringLiteral("原文"));
        edit.setReadOnly(c.readOnly);
        QApplication::clipboard()->setMimeData(c.offer());
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        edit.paste();
        const std::unique_ptr<QMimeData> dropped(c.offer());
        test::dropData(&edit, dropped.get());
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("原文"));
    }
}

TEST(PlainTextEdit, ADropInsertsItsTextWhereItLands)
{
    PlainTextEdit edit;
    edit.resize(300, 200);
    edit.setPlainText(QStringLiteral("甲乙"));
    QMimeData offered;
    offered.setText(QStringLiteral("丙\n丁"));
    test::dropData(&edit, &offered);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("甲乙丙\n丁"));
}
