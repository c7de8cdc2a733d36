#include "print/documentexport.h"

namespace bilu {
namespace {

// A placeholder that becomes that many blanks (room to write by hand), or a setting's
// value (key), in the flavour given or in both.
PlaceholderRule rule(const char16_t *placeholder, int blanks, const char16_t *key = u"",
                     std::optional<ExportFlavour> flavour = std::nullopt)
{
    PlaceholderRule r;
    r.placeholder = QString::fromUtf16(placeholder);
    r.keys = {QString::fromUtf16(key)};
    r.blanks = blanks;
    r.flavour = flavour;
    return r;
}

QList<PlaceholderRule> blanks(std::initializer_list<const char16_t *> placeholders, int count)
{
    QList<PlaceholderRule> rules;
    for (const char16_t *placeholder : placeholders)
        rules.append(rule(placeholder, count));
    return rules;
}

// The network edition's: the Word flavour fills "#THDX_THDD", the WPS flavour "#THDD" and
// "#THJSSJ"; the unit's full and short names from the unit settings.
DocumentExportDescription blankExportDescription(bool network)
{
    DocumentExportDescription s;
    s.fixedName = QStringLiteral("空白笔录");
    s.categoryColumn = QStringLiteral("layout.lb");
    s.programTemplates = true;
    s.indentParagraph = 0;
    s.keepsWps = true;
    s.placeholders = blanks({u"#THDX_MZ", u"#THDX_NL", u"#THDX_JG", u"#THDX_ZW", u"#THDX_ZJ", u"#THDX_GZDW", u"#THDX_RDDB",
                             u"#THDX_GZLL", u"#THR1_ZJHM", u"#THR1_DW", u"#THR1_ZW", u"#THR_ZJHM", u"#THR_DW", u"#THR_ZW",
                             u"#JLR_ZJHM", u"#JLR_DW", u"#JLR_ZW", u"#THDX_XL", u"#KY", u"#KR", u"#KS", u"#KF", u"#JY", u"#JR",
                             u"#JS", u"#JF", u"#GTHR_XM", u"#GTHR_DW", u"#GTHR_ZW", u"#GTHR_ZJHM"},
                            3);
    s.placeholders += blanks({u"#THCS", u"#THDX_XM", u"#THDX_XB"}, 4);
    s.placeholders += blanks({u"#THR1_XM", u"#THR_XM", u"#JLR_XM"}, 6);
    s.placeholders += blanks({u"#THDX_CSRQ", u"#THDX_CSNY", u"#THDX_SFZH", u"#THDX_RDSJ", u"#THDX_RDNY", u"#THDX_RDN",
                              u"#THDX_GZSJ", u"#THDX_GZNY", u"#THDX_GZN", u"#THDX_JTZZ", u"#THDX_LXFS", u"#THSJ", u"#THKSSJ",
                              u"#KN"},
                             7);
    s.placeholders += {
        rule(u"#THDX_ZZMM", 0),
        rule(u"#THJSSJ", 7, u"", ExportFlavour::Wps),
        rule(u"#DW", 0, u"unitname"),
        rule(u"#BADW", 0, u"unitname"),
        rule(u"#DW1", 0, u"layout.dwmc1"),
    };
    PlaceholderRule title = rule(u"#BLMC", 0, u"layout.blmc");
    title.trim = false;
    s.placeholders.append(title);
    PlaceholderRule today = rule(u"#yyyymmdd", 0);
    today.kind = PlaceholderRule::Kind::Moment;
    today.longForm = today.shortForm = QList<MomentPart>{{QStringLiteral("today"), QStringLiteral("yyyy年m月d日")}};
    s.placeholders.append(today);
    if (network) {
        s.placeholders += {
            rule(u"#THDX_THDD", 7, u"", ExportFlavour::Word),
            rule(u"#THDD", 7, u"", ExportFlavour::Wps),
            rule(u"#DWQC", 0, u"unitname"),
            rule(u"#DWJC", 0, u"unitshortname"),
        };
    } else {
        // The standalone edition fills "#THDD" in both flavours; its full and short unit
        // names are the system information's, which nothing sets.
        s.placeholders += {
            rule(u"#THDD", 7),
            rule(u"#DWQC", 0, u"unitfullname"),
            rule(u"#DWJC", 0, u"unitabbrev"),
        };
    }
    return s;
}

} // namespace

const DocumentExportDescription &BlankDocumentExport()
{
    static const DocumentExportDescription standalone = blankExportDescription(false);
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s = blankExportDescription(true);
        s.standalone = &standalone;
        return s;
    }();
    return description;
}

} // namespace bilu
