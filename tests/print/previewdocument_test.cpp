#include "print/previewdocument.h"

#include "core/clock.h"
#include "core/error.h"
#include "core/inifile.h"
#include "platform/report/measurer.h"
#include "print/previewprofile.h"
#include "services/session.h"

#include "print/previewtest_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "failing_measurer.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString normalized(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// A kept folder when BILU_KEEP_PDF is set, to look at the pages.
void keepWhenAsked(QTemporaryDir &dir)
{
    if (qEnvironmentVariableIsSet("BILU_KEEP_PDF")) {
        dir.setAutoRemove(false);
        qInfo("PDF kept in %s", qPrintable(dir.path()));
    }
}

// The text of each page of a PDF file, blanks removed and full-width forms folded.
QStringList pdfPages(const QString &pdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                            .split(u'\f');
    for (QString &page : pages)
        page = normalized(page);
    return pages;
}

struct ClockAt
{
    explicit ClockAt(const QDateTime &t) { setClock([t] { return t; }); }
    ~ClockAt() { setClock({}); }
};

} // namespace

// The interview printed with the installed fonts: three pages with the title block, the
// values, the body and the page numbers in their text.
TEST(PreviewDocument, ExportsThePagesAsPdf)
{
    test::PreviewFixture f;
    const report::QtTextMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    ASSERT_EQ(document.pages().size(), 3);

    QTemporaryDir dir;
    keepWhenAsked(dir);
    const QString pdf = dir.filePath(QStringLiteral("询问笔录.pdf"));
    document.exportPdf(pdf);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    for (const char16_t *text : {u"XX市应急管理局", u"调查询问笔录", u"时间：2024年5月6日9时30分至2024年5月6日11时5分",
                                 u"王强、李丽", u"320102198003150017", u"问：我们是XX市应急管理局的执法人员", u"第1页共3页",
                                 u"被询问人签名："})
        EXPECT_TRUE(pages[0].contains(normalized(QString::fromUtf16(text)))) << QString::fromUtf16(text).toStdString();
    EXPECT_TRUE(pages[2].contains(normalized(QStringLiteral("记录人（签名）：年月日"))));
    EXPECT_TRUE(pages[2].contains(normalized(QStringLiteral("第3页共3页"))));

    // A failed write leaves no file and says where.
    const QString blocked = dir.filePath(QStringLiteral("no/such/folder/a.pdf"));
    EXPECT_THROW(document.exportPdf(blocked), Error);
    EXPECT_FALSE(QFileInfo::exists(blocked));
}

// The statement printed with the installed fonts in its category layout: three pages, the
// document number and the party on the first, the signature lines at the foot of the last.
TEST(PreviewDocument, TheStatementOnItsCategoryLayout)
{
    test::PreviewFixture f;
    f.record = test::StatementRecord();
    f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("1"));
    Session().PrintLayout.lb = QStringLiteral("陈述申辩笔录");
    const report::QtTextMeasurer measurer;
    PreviewDocument document(StatementPreviewProfile(), f.reader(), measurer);
    document.open();
    ASSERT_EQ(document.pages().size(), 3);

    QTemporaryDir dir;
    keepWhenAsked(dir);
    const QString pdf = dir.filePath(QStringLiteral("陈述申辩笔录.pdf"));
    document.exportPdf(pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    for (const char16_t *text : {u"陈述申辩笔录", u"（宁）应急陈述笔〔2024〕015号", u"案件名称：南京某化工有限公司未执行有限空间作业审批制度案",
                                 u"陈述申辩时间：2024年5月20日14时0分至2024年5月20日15时10分", u"陈述申辩人：刘建国",
                                 u"承办人：王强、李丽", u"第1页共3页", u"陈述申辩人签名："})
        EXPECT_TRUE(pages[0].contains(normalized(QString::fromUtf16(text)))) << QString::fromUtf16(text).toStdString();
    const qsizetype lastAnswer = pages[2].indexOf(normalized(QStringLiteral("答：我看过了，与我说的一致。")));
    EXPECT_GE(lastAnswer, 0);
    EXPECT_GT(pages[2].indexOf(normalized(QStringLiteral("记录人（签名）：年月日"))), lastAnswer);
    EXPECT_TRUE(pages[2].contains(normalized(QStringLiteral("第3页共3页"))));
}

TEST(PreviewDocument, ExportsEveryPageAsJpeg)
{
    test::PreviewFixture f;
    const report::FixedWidthMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    QTemporaryDir dir;
    const QStringList files = document.exportJpeg(dir.filePath(QStringLiteral("张伟询问笔录.jpg")));
    EXPECT_EQ(files, QStringList({dir.filePath(QStringLiteral("张伟询问笔录.jpg")), dir.filePath(QStringLiteral("张伟询问笔录_2.jpg")),
                                  dir.filePath(QStringLiteral("张伟询问笔录_3.jpg"))}));
    for (const QString &file : files) {
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(1240, 1754));   // A4 at 150 dots per inch
    }
}

TEST(PreviewDocument, SuggestsExportNamesThatAreFileNames)
{
    test::PreviewFixture f;
    const ClockAt clock(QDateTime(QDate(2024, 5, 6), QTime(11, 7, 30)));
    const report::FixedWidthMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    const struct
    {
        const char16_t *record, *person, *extension, *name;
    } rows[] = {
        {u" 张伟询问笔录 ", u"张伟", u".pdf", u"张伟询问笔录-张伟202405061107.pdf"},
        {u"张伟询问笔录", u"", u".jpg", u"张伟询问笔录-202405061107.jpg"},   // no person: the hyphen stays
        {u"事故/调查", u"张伟", u".pdf", u""},                              // a separator: the user types a name
        {u"..", u"", u".pdf", u"..-202405061107.pdf"},
    };
    for (const auto &r : rows) {
        f.record.texts[QStringLiteral("edtBLMC")] = QString::fromUtf16(r.record);
        f.record.texts[QStringLiteral("edtXM")] = QString::fromUtf16(r.person);
        EXPECT_EQ(document.suggestedExportName(QString::fromUtf16(r.extension)), QString::fromUtf16(r.name))
            << QString::fromUtf16(r.record).toStdString();
    }
    EXPECT_EQ(document.exportFolder(), f.state.root.file(QStringLiteral("local/导出文件")));

    // The survey's and the hearing's names carry no person.
    for (const PreviewProfile *profile : {&SurveyPreviewProfile(), &HearingPreviewProfile()}) {
        f.record = test::KindRecord(profile->kindName);
        f.record.texts[QStringLiteral("edtBLMC")] = QStringLiteral(" 关于某某的笔录");
        f.record.texts[QStringLiteral("edtXM")] = QStringLiteral("张伟");
        PreviewDocument kind(*profile, f.reader(), measurer);
        kind.open();
        EXPECT_EQ(kind.suggestedExportName(QStringLiteral(".jpg")), QStringLiteral("关于某某的笔录-202405061107.jpg"));
    }
}

TEST(PreviewDocument, SignaturePrompt)
{
    test::PreviewFixture f;
    const report::FixedWidthMeasurer measurer;
    PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
    document.open();
    EXPECT_EQ(document.signatureSentence(), QStringLiteral("以上笔录我看过（或向我宣读过），和我说的相符。"));
    EXPECT_EQ(document.signatureDate(), QStringLiteral("2024年5月6日  "));

    // Saved into the layout file in use, and shown by the next preview.
    document.saveSignatureSentence(QStringLiteral("以上笔录我看过，和我说的相符。"));
    EXPECT_EQ(ReadIniString(f.layoutFile(), QStringLiteral("其他设置"), QStringLiteral("dyqmts")),
              QStringLiteral("以上笔录我看过，和我说的相符。"));
    PreviewDocument next(InquiryPreviewProfile(), f.reader(), measurer);
    next.open();
    EXPECT_EQ(next.signatureSentence(), QStringLiteral("以上笔录我看过，和我说的相符。"));

    // With one layout per category, the category's own file.
    f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("1"));
    const QString categoryFile = f.state.root.file(QStringLiteral("local/sys/dysz_调查询问笔录.ini"));
    ASSERT_TRUE(QFile::copy(f.layoutFile(), categoryFile));
    next.open();
    next.saveSignatureSentence(QStringLiteral("本类别的签字提示"));
    EXPECT_EQ(ReadIniString(categoryFile, QStringLiteral("其他设置"), QStringLiteral("dyqmts")), QStringLiteral("本类别的签字提示"));
    EXPECT_EQ(ReadIniString(f.layoutFile(), QStringLiteral("其他设置"), QStringLiteral("dyqmts")),
              QStringLiteral("以上笔录我看过，和我说的相符。"));
    ASSERT_TRUE(QFile::remove(categoryFile));
    f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("0"));

    // Without a sentence in the layout the usual one; without an end date today's date.
    f.setLayout(QStringLiteral("其他设置"), QStringLiteral("dyqmts"), QString());
    f.record.moments.remove(QStringLiteral("dtJSSJ"));
    const ClockAt clock(QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
    next.open();
    EXPECT_EQ(next.signatureSentence(), QStringLiteral("以上笔录我已看过，与我所说的相符。"));
    EXPECT_EQ(next.signatureDate(), QStringLiteral("2025年1月2日  "));

    // A file that cannot be written (a folder stands in its place): an error, and the
    // sentence in use stays.
    ASSERT_TRUE(QFile::remove(f.layoutFile()));
    ASSERT_TRUE(QDir().mkdir(f.layoutFile()));
    EXPECT_THROW(next.saveSignatureSentence(QStringLiteral("新的")), Error);
    EXPECT_EQ(next.signatureSentence(), QStringLiteral("以上笔录我已看过，与我所说的相符。"));
}

TEST(PreviewDocument, ABodyParagraphThatCannotBeLaidOutIsReportedNotShownShort)
{
    // The line pictures and the plain body measure the body's characters.
    for (const char *style : {"1", "0"}) {
        SCOPED_TRACE(style);
        test::PreviewFixture f;
        ClockAt clock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        f.setUnitInfo(QStringLiteral("print_zwhyys"), QString::fromLatin1(style));
        // 28 characters, then a closing mark that hangs in the line: a line picture.
        f.record.bodyLines[5] = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六炸十，乙丙丁");
        const test::FailingMeasurer measurer;
        PreviewDocument document(InquiryPreviewProfile(), f.reader(), measurer);
        document.open();

        ASSERT_EQ(f.state.messages.shown().size(), 1);
        EXPECT_EQ(f.state.messages.lastText(),
                  QStringLiteral("连接服务器失败，错误原因：笔录内容第6段（一二三四五六七八九十一二三四五六七八九十…）无法排版：无法测量。"
                                 "预览中的笔录内容到此段之前为止，不完整。"));
        // The layout log keeps its line too.
        EXPECT_TRUE(QFileInfo::exists(f.state.root.file(QStringLiteral("local/2024-05-06.txt"))));
        // The pages end before that paragraph.
        const QString pages = report::dumpDisplayPages(document.pages());
        EXPECT_TRUE(pages.contains(QStringLiteral("问：请介绍一下你的基本情况。")));
        EXPECT_FALSE(pages.contains(QStringLiteral("问：你在公司主要负责哪些工作？")));
    }
}
