/*
 * Describes the inquiry record's Word export: the BLXX table with its number, name, category and
 * body columns, the conversation markers, captions for the start, end and birth-date keys, and the
 * placeholder rules that fill the template. The description is built on the first call and the
 * same object is returned on every later one. Its placeholders are also reused by the inspection
 * list, which takes them for the placeholders its own rules lack.
 */
#include "print/exportrules.h"

namespace bilu {

const DocumentExportDescription &InquiryDocumentExport()
{
    // A function-local static built by a lambda is initialised once, on first use, and lives to
    // the end of the program, so callers may keep the reference.
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s;
        s.table = QStringLiteral("BLXX");
        s.numberColumn = QStringLiteral("BLBH");
        s.nameColumn = QStringLiteral("BLMC");
        s.categoryColumn = QStringLiteral("bllb");
        s.bodyColumn = QStringLiteral("thnr");
        s.markers = ConversationMarkers();
        // The captions pair the keys of the two times and the birth date with their Chinese names.
        s.labels = {{QStringLiteral("thkssj"), QStringLiteral("询问开始时间")},
                    {QStringLiteral("thjssj"), QStringLiteral("询问结束时间")},
                    {QStringLiteral("thdx_csrq"), QStringLiteral("出生日期")}};

        // "#DW1" is listed ahead of "#DW", whose text begins it; both unit lines take 0 blanks, as
        // does the full unit name under "#BADW".
        s.placeholders = {
            ColumnRule(u"#DW1", u"layout.dwmc1", 0),
            ColumnRule(u"#DW", u"unitname", 0),
            ColumnRule(u"#THCS", u"thcs", 4),
        };
        // The Talk block adds the time placeholders between the unit heading and the person's
        // columns.
        s.placeholders += TimeBlockRules(TimeBlock::Talk);
        // The four "#GTHR_" rules use JoinedRule's defaults, 4 blanks and "、", so two present
        // values print as "A、B" and one alone prints without the separator; TitleRule and
        // TodayRule close the list with "#BLMC" and "#yyyymmdd".
        s.placeholders += {
            ColumnRule(u"#THDX_XM", u"thdx_xm", 4),
            ColumnRule(u"#THDX_CYM", u"thdx_cym", 4),
            ColumnRule(u"#THDX_XB", u"thdx_xb", 4),
            DateRule(u"#THDX_CSRQ", u"thdx_csrq"),
            ColumnRule(u"#THDX_MZ", u"thdx_mz", 3),
            ColumnRule(u"#THDX_ZZMM", u"thdx_zzmm", 0),
            ColumnRule(u"#THDX_JG", u"thdx_jg", 3),
            ColumnRule(u"#THDX_SFZH", u"thdx_sfzm", 7),
            ColumnRule(u"#THDX_ZJLX", u"thdx_zjlx", 3),
            ColumnRule(u"#THDX_YB", u"thdx_yb", 3),
            ColumnRule(u"#THDX_ZW", u"thdx_zw", 3),
            ColumnRule(u"#THDX_GZDW", u"thdx_dw", 3),
            ColumnRule(u"#THDX_JTZZ", u"thdx_jtzz", 7),
            ColumnRule(u"#THDX_HJDZ", u"thdx_hjdz", 7),
            ColumnRule(u"#THDX_GJ", u"thdx_gj", 7),
            ColumnRule(u"#THDX_HYZK", u"thdx_hyzk", 7),
            ColumnRule(u"#THDX_JKZK", u"thdx_jkzk", 7),
            ColumnRule(u"#THDX_NL", u"thdx_nl", 3),
            ColumnRule(u"#THDX_XL", u"thdx_xl", 3),
            ColumnRule(u"#THR_XM", u"thr", 6),
            ColumnRule(u"#THR_ZJHM", u"thr_zjhm", 3),
            ColumnRule(u"#THR_DW", u"thr_dw", 3),
            ColumnRule(u"#THR_ZW", u"thr_zw", 3),
            ColumnRule(u"#THR1_XM", u"thr1", 6),
            ColumnRule(u"#THR1_ZJHM", u"thr1_zjhm", 3),
            ColumnRule(u"#THR1_DW", u"thr1_dw", 3),
            ColumnRule(u"#THR1_ZW", u"thr1_zw", 3),
            JoinedRule(u"#GTHR_XM", u"thr", u"thr1"),
            JoinedRule(u"#GTHR_DW", u"thr_dw", u"thr1_dw"),
            JoinedRule(u"#GTHR_ZW", u"thr_zw", u"thr1_zw"),
            JoinedRule(u"#GTHR_ZJHM", u"thr_zjhm", u"thr1_zjhm"),
            ColumnRule(u"#JLR_XM", u"jlr", 6),
            ColumnRule(u"#JLR_ZJHM", u"jlr_zjhm", 3),
            ColumnRule(u"#JLR_DW", u"jlr_dw", 3),
            ColumnRule(u"#JLR_ZW", u"jlr_zw", 3),
            ColumnRule(u"#THDD", u"thdd", 7),
            ColumnRule(u"#QTCYRY", u"qtcyry", 7),
            ColumnRule(u"#BADW", u"unitfullname", 0),
            ColumnRule(u"#THDX_LXFS", u"thdx_lxfs", 7),
            TitleRule(),
            TodayRule(),
        };
        return s;
    }();
    return description;
}

} // namespace bilu
