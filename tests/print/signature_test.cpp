#include "core/clock.h"
#include "core/error.h"
#include "core/gbk.h"
#include "platform/report/measurer.h"
#include "print/bodylayout.h"

#include "support/temp_data_root.h"

#include <QFile>

#include "failing_measurer.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using namespace bilu;

TEST(LastPageFill, CarriesTheSignaturesToTheFootOfTheLastPage)
{
    const struct
    {
        int body, first, later, signatures, fill;
    } rows[] = {
        // F 18, 3 signature lines, 22 lines on a later page.
        {10, 18, 22, 3, 5},
        {15, 18, 22, 3, 22},   // an exact fit on the first page moves them to the next page's foot
        {30, 18, 22, 3, 7},
        {37, 18, 22, 3, 0},    // an exact fit on a later page
        {39, 18, 22, 3, 20},
        // F 19, 2 signature lines.
        {1, 19, 22, 2, 16},
        {17, 19, 22, 2, 22},
        {18, 19, 22, 2, 21},
        {20, 19, 22, 2, 19},
        {40, 19, 22, 2, 21},
        {42, 19, 22, 2, 19},
        // Later pages counted as the paginator finds them, not as 22.
        {30, 18, 18, 3, 3},
        {30, 18, 25, 3, 10},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.body << " lines, F " << r.first << ", C " << r.later);
        EXPECT_EQ(LastPageFill(r.body, r.first, r.later, r.signatures), r.fill);
    }
}

TEST(SignatureLines, PlacedWhereTheLayoutSays)
{
    const report::FixedWidthMeasurer measurer;
    const QStringList paragraphs{QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张三。")};
    const QStringList signatures{QStringLiteral("被询问人："), QStringLiteral("询问人：")};
    const struct
    {
        const char16_t *place;
        QStringList bodyTail;   // what follows the two body lines
        bool footer;
    } rows[] = {
        {u"不显示", {}, false},
        {u"内容尾部", signatures, false},
        {u"其他", signatures, false},
        {u"每页尾部", {}, true},
        // Five lines on the first page: three blank lines bring the two signatures to its foot.
        {u"末页尾部", QStringList{QStringLiteral("    "), QStringLiteral("    ")} + signatures, false},
    };
    for (const auto &row : rows) {
        BodySettings s;
        s.signaturePlace = QString::fromUtf16(row.place);
        s.signatureLines = signatures;
        s.firstPageLines = 6;
        s.laterPageLines = 20;
        SCOPED_TRACE(s.signaturePlace.toStdString());
        for (auto layout : {LayoutBodyJustified, LayoutBodyAsPictures, LayoutBodyPlain}) {
            const BodyLayout body = layout(paragraphs, s, measurer, nullptr);
            QStringList tail;
            for (qsizetype i = 2; i < body.lines.size(); ++i)
                tail.append(body.lines[i].text);
            EXPECT_EQ(tail, row.bodyTail);
            EXPECT_EQ(body.footerSignatureLines, row.footer ? signatures : QStringList());
            EXPECT_EQ(body.bodyLineCount, 2);
        }
    }
}

TEST(LayoutErrorLog, AFailureEndsTheBodyAndIsLoggedPrivately)
{
    test::TempDataRoot root;
    setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    const test::FailingMeasurer measurer;
    const LayoutErrorLog log(root.file(QStringLiteral("0001")));

    BodySettings s;
    s.charsPerLine = 10;
    s.indent = QStringLiteral("无");
    s.signaturePlace = QStringLiteral("内容尾部");
    s.signatureLines = {QStringLiteral("签名")};
    // The second paragraph's first line becomes a picture, which measures 炸 and fails.
    const QStringList paragraphs{QStringLiteral("第一段"), QStringLiteral("一二三四五六七八炸十，乙丙丁"),
                                 QStringLiteral("第三段")};
    const BodyLayout body = LayoutBodyAsPictures(paragraphs, s, measurer, &log);
    ASSERT_TRUE(body.failure.has_value());
    EXPECT_EQ(body.failure->paragraph, 1);
    EXPECT_EQ(body.failure->rest, paragraphs[1]);
    QStringList texts;
    for (const report::BodyLine &line : body.lines)
        texts.append(line.text);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("第一段"), QStringLiteral("签名")}));

    const QString file = root.file(QStringLiteral("0001/2024-05-06.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(Gbk::decode(f.readAll()), QStringLiteral("2024-05-06 07:08:09[07]1-一二三四五六七八炸十，乙丙丁 无法测量\r\n"));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A file another program holds locked is skipped, not waited for.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    LayoutBodyAsPictures(paragraphs, s, measurer, &log);
    ::close(fd);
    EXPECT_EQ(QFile(file).size(), f.size());

    // A read-only file is in use too.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0400), 0);
    LayoutBodyAsPictures(paragraphs, s, measurer, &log);
    EXPECT_EQ(QFile(file).size(), f.size());

    // A folder that cannot be made loses the line and nothing else.
    const LayoutErrorLog nowhere(QStringLiteral("/proc/bilu-none"));
    EXPECT_TRUE(LayoutBodyAsPictures(paragraphs, s, measurer, &nowhere).failure.has_value());
    setClock({});
}
