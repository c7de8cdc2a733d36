/*
 * Lays out 150 inquiry paragraphs as justified body lines and paginates them under a record page
 * model. It compares the display-list dump with a golden file, then writes a PDF and checks it
 * with pdfinfo and pdftotext. The page model is built twice. The first build has an empty body so
 * the paginator can report how many body lines fit on the first and later pages. The second build
 * carries the body laid out to those capacities. Only the body differs between the two models, so
 * the capacities read from the first still hold for the second.
 */
#include "platform/report/paginator.h"
#include "platform/report/renderer.h"
#include "print/bodylayout.h"
#include "print/fontsize.h"
#include "print/items.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bilu;
using namespace bilu::report;

namespace {

// 150 paragraphs of an inquiry: questions and answers of every length, with numbers,
// Latin letters, quotes and brackets.
QStringList inquiryParagraphs()
{
    // Seven questions and seven answers; paragraph pair i takes entry i % 7 of each, so a question
    // always meets the same answer.
    const QStringList questions = {
        QStringLiteral("我们是市应急管理局的执法人员，现依法向你调查了解有关情况，你应当如实回答，你听清楚了吗？"),
        QStringLiteral("请介绍一下你的基本情况。"),
        QStringLiteral("你在公司担任什么职务，主要负责哪些工作？"),
        QStringLiteral("2024年5月6日上午事故发生时你在什么地方？"),
        QStringLiteral("你们公司是否制定了《安全生产责任制》和有关操作规程（包括“有限空间作业”审批制度）？"),
        QStringLiteral("事发当天作业前，是否对作业人员进行了安全技术交底？"),
        QStringLiteral("你还有什么需要补充的吗？"),
    };
    const QStringList answers = {
        QStringLiteral("听清楚了。"),
        QStringLiteral("我叫张伟，男，1980年3月出生，身份证号码320102198003150017，现住南京市玄武区中山路18号。"),
        QStringLiteral("我是公司的安全部经理，负责全公司的安全生产管理工作，包括隐患排查、教育培训和应急演练，日常还要检查各车间的设备运行情况，发现问题及时上报并督促整改。"),
        QStringLiteral("当时我在办公室整理月度检查记录，接到车间主任李明的电话（电话号码13912345678）后，立即赶到了现场。"),
        QStringLiteral("制定了，文件编号为AQ-2023-015，每年修订一次。“有限空间作业”必须经过审批，审批单由车间填写，安全部审核，分管副总签字后方可作业；作业时要先通风、再检测、后作业，检测数据记录在专用台账上。"),
        QStringLiteral("进行了交底，交底记录有作业人员签字，我们可以提供复印件。"),
        QStringLiteral("没有了。以上情况属实。"),
    };
    QStringList paragraphs;
    // 75 rounds of one question and one answer give 150 paragraphs, alternating 问 and 答.
    for (int i = 0; i < 75; ++i) {
        paragraphs.append(QStringLiteral("问：") + questions[i % questions.size()]);
        QString answer = answers[i % answers.size()];
        // Rounds 3, 7, 11, … get a longer answer; 4 and 7 share no factor, so every answer appears
        // both with and without the extra sentence.
        if (i % 4 == 3)
            answer += QStringLiteral("具体情况我们有书面材料（共3页），可以提交给你们核实。");
        paragraphs.append(QStringLiteral("答：") + answer);
    }
    return paragraphs;
}

FontDescription font(const char16_t *name, const char16_t *size, bool bold = false)
{
    // The size argument is a size name, converted by pointSizeOfName; the result is passed on as a
    // qreal point size.
    return FontDescription{QString::fromUtf16(name), qreal(pointSizeOfName(QString::fromUtf16(size))), bold};
}

// A title memo spanning the full 604-pixel band width, centred, one line of the measurer's height
// for its font high, and filled white.
Memo centred(const QString &name, const QString &text, const FontDescription &f, qreal top, const TextMeasurer &m)
{
    Memo memo;
    memo.name = name;
    memo.text = text;
    memo.font = f;
    memo.top = top;
    memo.width = 604;
    memo.height = m.height(f);
    memo.hAlign = HAlign::Center;
    memo.whiteFill = true;
    return memo;
}

// A record page as a composition makes it: unit name, record name and a rule in the
// title, two rows of fixed content, the body, a header on later pages, a footer caption and
// page numbers.
PageModel inquiryPage(const TextMeasurer &m, const BodyLayout &body)
{
    PageModel model;
    // QMarginsF takes left, top, right, bottom: 28, 37, 22 and 34 mm.
    model.marginsMm = QMarginsF(28, 37, 22, 34);
    model.title.stretch = true;
    model.title.objects.append(centred(QStringLiteral("dwmc"), QStringLiteral("南京市应急管理局"), font(u"黑体", u"二号", true), 0, m));
    model.title.objects.append(centred(QStringLiteral("blmc"), QStringLiteral("调查询问笔录"), font(u"仿宋", u"三号", true), 40, m));
    // The rule sits at y 72, below the second title line placed at y 40.
    model.title.objects.append(Rule{QStringLiteral("gdnr_line"), 0, 72, 604, 2, PenStyle::Solid});

    const FontDescription itemFont = font(u"仿宋", u"三号");
    // Each item gives a caption, a braced variable and a width after "-". The L and C letters
    // choose left and centred alignment. An item with neither letter parses as justified and is
    // drawn left-aligned (see the alignment mapping below).
    const QStringList items = {QStringLiteral("SL询问地点：{[thdd]}-380"), QStringLiteral("S询问时间：{[thsj]}-420"),
                               QStringLiteral("S被询问人：{[xm]}-200"), QStringLiteral("SC工作单位：{[gzdw]}-300")};
    // Items flow left to right in rows 40 apart starting at y 80. The value widths alone force
    // wraps: 380 + 420 = 800 and 420 + 200 = 620, both over 604. So the second and third items
    // each start a new row whatever their captions measure.
    qreal x = 0;
    qreal y = 80;
    for (int i = 0; i < items.size(); ++i) {
        const QString &item = items[i];
        Memo caption;
        // Names join the item's variable names with "a<index>_0" for the caption, "a<index>_1" for
        // the value and "l_l<index>" for the rule, so each object of an item is named apart.
        caption.name = ItemVarNames(item) + QStringLiteral("a%1_0").arg(i);
        caption.text = ItemCaption(item);
        caption.font = itemFont;
        caption.autoWidth = true;
        caption.height = 26;
        caption.whiteFill = true;
        // The caption has autoWidth and no width of its own, so its width is measured from its
        // text; the value starts right after it.
        const qreal captionWidth = memoTextWidth(m, caption, caption.text);
        // The x > 0 test keeps an item that is too wide on its own from wrapping forever: it stays
        // at the start of its row.
        if (x + captionWidth + ItemWidth(item).toInt() > 604 && x > 0) {
            x = 0;
            y += 40;
        }
        caption.left = x;
        caption.top = y;
        Memo value;
        value.name = ItemVarNames(item) + QStringLiteral("a%1_1").arg(i);
        value.text = ItemBracedText(item);
        value.font = itemFont;
        value.left = x + captionWidth;
        value.top = y;
        value.width = ItemWidth(item).toInt();
        value.height = 26;
        // The value may shrink its font down to 8 points to fit its fixed width.
        value.shrinkToFit = true;
        value.minPointSize = 8;
        // Only centred items stay centred; left and justified items are both drawn left-aligned.
        value.hAlign = ItemAlignment(item) == ItemAlign::Center ? HAlign::Center : HAlign::Left;
        model.title.objects.append(caption);
        model.title.objects.append(value);
        // A one-pixel rule 23 pixels below the row top underlines the value across its width.
        model.title.objects.append(Rule{ItemVarNames(item) + QStringLiteral("l_l%1").arg(i), value.left, y + 23, value.width, 1});
        x = value.left + value.width;
    }
    // The title band ends 40 below the last row's top, one row pitch, so the last row fits inside
    // it.
    model.title.height = y + 40;

    // The continuation header sits at top -26, above its band's origin.
    Memo header = centred(QStringLiteral("header1"), QStringLiteral("续页"), font(u"仿宋", u"四号"), -26, m);
    model.pageHeader.objects.append(header);

    model.pageFooter.height = 40;
    Memo caption;
    caption.name = QStringLiteral("footer_qm1");
    caption.text = QStringLiteral("被询问人签名：");
    caption.font = font(u"仿宋", u"四号");
    caption.top = 15;
    caption.width = 300;
    caption.height = m.height(caption.font) + 2;
    model.pageFooter.objects.append(caption);
    const FontDescription numbers = font(u"宋体", u"四号");
    // The parts are listed in reverse reading order: read from the left they form 第[Page#]页
    // 共[TotalPages#]页, the text looked for on each PDF page below.
    for (const char16_t *text : {u"页", u"[TotalPages#]", u" 共", u"页", u"[Page#]", u"第"}) {
        Memo part;
        part.text = QString::fromUtf16(text);
        part.font = numbers;
        part.top = 15;
        part.height = m.height(numbers) + 2;
        part.alignRight = true;
        part.whiteFill = true;
        part.vAlign = VAlign::Center;
        // The two bracketed page-number fields get a fixed 32-pixel centred box; the literal parts
        // size themselves to their text.
        if (part.text.startsWith(u'[')) {
            part.width = 32;
            part.hAlign = HAlign::Center;
        } else {
            part.autoWidth = true;
        }
        model.pageFooter.objects.append(part);
    }

    // Each body line advances 29 + 11 = 40 pixels.
    model.body.pitch = 29 + 11;
    // With a default BodyLayout the model carries no body lines, which is how the capacity pass
    // uses it.
    model.body.width = body.lineWidth;
    model.body.lines = body.lines;
    return model;
}

QString golden(const QString &name)
{
    // The golden directory comes from a compile-time macro; the string literals are joined by the
    // preprocessor.
    return QStringLiteral(BILU_PRINT_GOLDEN_DIR "/") + name;
}

QString normalized(QString text)
{
    // NFKC folds compatibility forms, and dropping all whitespace removes the spacing pdftotext
    // -layout adds. Both sides of a comparison pass through here.
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 60000 ms. A program that is missing or too slow yields empty or partial
    // output, so the checks that follow fail rather than hang.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(RecordPages, GoldenDisplayListAndPdf)
{
    const FixedWidthMeasurer measurer;
    // QHash::value returns an empty QString for an unknown name, and that converts to an engaged
    // optional. Any other variable therefore resolves to empty text, not to nullopt.
    const ValueProvider values = [](const QString &name) -> std::optional<QString> {
        static const QHash<QString, QString> v = {{QStringLiteral("thdd"), QStringLiteral("南京市应急管理局第三询问室")},
                                                  {QStringLiteral("thsj"), QStringLiteral("2024年5月6日9时30分至2024年5月6日11时05分")},
                                                  {QStringLiteral("xm"), QStringLiteral("张伟")},
                                                  {QStringLiteral("gzdw"), QStringLiteral("南京某化工有限公司")}};
        return v.value(name);
    };
    BodySettings settings;
    // Signatures placed at the foot of the last page, as two lines.
    settings.signaturePlace = QStringLiteral("末页尾部");
    settings.signatureLines = {QStringLiteral("以上笔录我已看过，与我所说的相符。"), QStringLiteral("被询问人：          年  月  日")};

    // Pass the paginator's capacities to the body so the signatures land at the last foot.
    PageModel model = inquiryPage(measurer, BodyLayout());
    const Paginator paginator(measurer, values);
    // Capacity is read from the model with an empty body; the title, header and footer bands are
    // what limit the lines per page.
    const BodyCapacity capacity = paginator.capacity(model);
    settings.firstPageLines = capacity.firstPage;
    settings.laterPageLines = capacity.laterPage;
    const BodyLayout body = LayoutBodyJustified(inquiryParagraphs(), settings, measurer);
    // Rebuilt with the real body; only the body part of the model changes.
    model = inquiryPage(measurer, body);
    const QList<DisplayPage> pages = paginator.paginate(model);

    // The signature lines are the last two lines of the last page, at its foot.
    const QList<DisplayItem> &last = pages.last().items;
    // Only body text items count; title, header and footer memos are other kinds.
    QList<const DisplayItem *> lastLines;
    for (const DisplayItem &item : last) {
        if (item.kind == DisplayItem::Kind::BodyText)
            lastLines.append(&item);
    }
    // The last page is filled exactly to the later-page capacity, and its final line is the last
    // signature line.
    ASSERT_EQ(lastLines.size(), capacity.laterPage);
    EXPECT_EQ(lastLines.last()->text, settings.signatureLines.last());

    const QString dump = dumpDisplayPages(pages);
    const QString path = golden(QStringLiteral("inquiry_150.dump"));
    // With BILU_UPDATE_GOLDEN set, the dump is written first and then read back, so the comparison
    // passes and the new file has to be reviewed by hand.
    if (qEnvironmentVariableIsSet("BILU_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dump.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file; run with BILU_UPDATE_GOLDEN=1 and review it";
    EXPECT_EQ(dump.toStdString(), QString::fromUtf8(in.readAll()).toStdString());

    // Rendered with the installed fonts: as many PDF pages, and the text is there.
    QTemporaryDir dir;
    // BILU_KEEP_PDF leaves the temporary directory and the PDF on disk for inspection.
    if (qEnvironmentVariableIsSet("BILU_KEEP_PDF"))
        dir.setAutoRemove(false);
    const QString pdf = dir.filePath(QStringLiteral("record.pdf"));
    writePdf(pdf, pages, QStringLiteral("调查询问笔录"));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo prints a "Pages:" line; its count must equal the number of paginated pages.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages.size())))) << info.toStdString();
    // With "-" as output file pdftotext writes to stdout and ends each page with a form feed. The
    // split therefore yields at least one piece more than the number of pages.
    const QStringList texts = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                                  .split(u'\f');
    ASSERT_GE(texts.size(), pages.size());
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QString text = normalized(texts[p]);
        // Page numbers are 1-based, so page p is looked for as p + 1 of the total.
        EXPECT_TRUE(text.contains(normalized(QStringLiteral("第%1页共%2页").arg(p + 1).arg(pages.size())))) << p;
        for (const DisplayItem &item : pages[p].items) {
            // Blank body lines carry no text to look for and are skipped.
            if (item.kind == DisplayItem::Kind::BodyText && !item.text.trimmed().isEmpty()) {
                EXPECT_TRUE(text.contains(normalized(item.text))) << "page " << p + 1 << ": " << item.text.toStdString();
            }
        }
    }
}
