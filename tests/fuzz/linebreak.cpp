// The record body's line breaking and justification on any GBK text, any width and any
// punctuation sets, through the three body styles and the break rules themselves.
#include "fuzz_support.h"

#include "core/gbk.h"
#include "platform/report/measurer.h"
#include "print/bodylayout.h"
#include "print/justify.h"
#include "print/linebreak.h"

using namespace bilu;

namespace {

// Every rule keeps a whole character and never splits one.
void checkBreaks(const QString &paragraph, int w, const PrintMarks &marks)
{
    QString rest = paragraph;
    for (int guard = 0; !rest.isEmpty(); ++guard) {
        const GbkText r(rest);
        if (r.byteCount() <= w)
            break;
        const int b = BreakSelection(r, w, marks);
        FUZZ_CHECK(b >= 1 && b <= r.byteCount() && r.isBoundary(b), QStringLiteral("%1 at %2").arg(b).arg(w));
        const int p = GuardBreak(r, w, PictureBreak(r, w, marks.closing));
        FUZZ_CHECK(p >= 1 && p <= r.byteCount() && r.isBoundary(p), QStringLiteral("%1 at %2").arg(p).arg(w));
        const QList<int> fill = JustifyLine(r.leftBytes(b), LineVariant::Standard, JustifyInput{w, 21, Indent::Hanging, &marks});
        for (const int f : fill)
            FUZZ_CHECK(f >= 0, r.leftBytes(b));
        rest = r.afterBytes(b);
    }
}

} // namespace

int FuzzInitialize()
{
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte is the characters per line, the second the indent and signature place.
    const int charsPerLine = int(data[0] % 64) - 2;
    const int options = data[1];
    const QList<QByteArray> parts = fuzz::split(data + 2, size - 2, 6);

    BodySettings s;
    s.charsPerLine = charsPerLine;
    static const char *const indents[] = {"悬挂缩进", "首行缩进", "无", "x"};
    s.indent = QString::fromUtf8(indents[options % 4]);
    static const char *const places[] = {"不显示", "末页尾部", "每页尾部", "正文之后"};
    s.signaturePlace = QString::fromUtf8(places[(options / 4) % 4]);
    s.signatureLines = {QStringLiteral("被询问人签名："), QStringLiteral("询问人签名：")};
    if (options & 0x10)
        s.marks = PrintMarks::fromTexts(Gbk::decode(parts[1]), Gbk::decode(parts[2]), Gbk::decode(parts[3]),
                                        Gbk::decode(parts[4]), Gbk::decode(parts[5]));
    const QStringList paragraphs = Gbk::decode(parts[0]).split(u'\n');

    const report::FixedWidthMeasurer measurer;
    LayoutBodyJustified(paragraphs, s, measurer);
    LayoutBodyAsPictures(paragraphs, s, measurer);
    LayoutBodyPlain(paragraphs, s, measurer);
    if (charsPerLine > 0) {
        for (const QString &p : paragraphs)
            checkBreaks(p, 2 * charsPerLine, s.marks);
    }
    return 0;
}
