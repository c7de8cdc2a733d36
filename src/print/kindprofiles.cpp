#include "print/previewprofile.h"

#include "print/documentexport.h"

// The inspection, survey and hearing records: their values, their own text rows read from
// the tables in values/, and what their previews print.
namespace bilu {
namespace {

// A record whose export names carry no person.
PreviewProfile recordProfile(const char16_t *kindName, const char *screen, const ValueTable &values,
                             const DocumentExportDescription &documentExport)
{
    PreviewProfile p;
    p.kindName = QString::fromUtf16(kindName);
    p.windowName = QStringLiteral("TfrmDYYL_") + QLatin1String(screen);
    p.printedFlags = QStringLiteral("S");
    p.values = &values;
    p.recordNameControl = QStringLiteral("edtBLMC");
    p.signatureDateControl = QStringLiteral("dtJSSJ");
    p.documentExport = &documentExport;
    return p;
}

// "W" items printed too, without their underline.
PreviewProfile withWItems(PreviewProfile p)
{
    p.printedFlags = QStringLiteral("SW");
    p.plainFlags = QStringLiteral("W");
    return p;
}

ValueTable inquiryRows(const QStringList &names)
{
    return RowsNamed(*InquiryPreviewProfile().values, names);
}

QStringList dateParts()
{
    QStringList names;
    for (const char *end : {"k", "d"}) {
        for (const char *part : {"n", "y", "r", "s", "f"})
            names << QStringLiteral("thsj_%1%2").arg(QLatin1String(end), QLatin1String(part));
    }
    return names;
}

// The inquiry's values but the case name; the legal representative's unit is its own
// box, two of the inspectors' texts print trimmed, and the inspected unit is answered.
const ValueTable &inspectionValues()
{
    static const ValueTable table = [] {
        ValueTable t = *InquiryPreviewProfile().values;
        t.removeIf([](const ValueRule &r) { return r.name == u"ajmc"; });
        for (ValueRule &r : t) {
            if (r.name == u"thdx_dw")
                r.control = QStringLiteral("mGZDW");
            r.trimmed = r.name == u"thr1_dw" || r.name == u"thr_zw";
        }
        t << TextValue(u"jcwh", u"edtJCWH", u"jcwh") << TextValue(u"dwmc", u"edtDWMC", u"dwmc")
          << TextValue(u"dwdz", u"edtDWDZ", u"dwdz");
        return t;
    }();
    return table;
}

// The inquiry's times, place and recorder, and the survey's own texts.
const ValueTable &surveyValues()
{
    static const ValueTable table =
        inquiryRows(QStringList{QStringLiteral("thsj"), QStringLiteral("thkssj"), QStringLiteral("thjssj"), QStringLiteral("thdd"),
                                QStringLiteral("jlr_xm"), QStringLiteral("jlr_zjhm")}
                    + dateParts())
        + TextValueTable(QStringLiteral(":/print/values/survey.txt"));
    return table;
}

// The inquiry's date parts, place and case name, and the hearing's own texts.
const ValueTable &hearingValues()
{
    static const ValueTable table = inquiryRows(dateParts() << QStringLiteral("thdd") << QStringLiteral("ajmc"))
                                    + TextValueTable(QStringLiteral(":/print/values/hearing.txt"));
    return table;
}

} // namespace

const PreviewProfile &InspectionPreviewProfile()
{
    static const PreviewProfile profile = withWItems(recordProfile(u"现场检查记录", "JCBL", inspectionValues(), InspectionDocumentExport()));
    return profile;
}

const PreviewProfile &SurveyPreviewProfile()
{
    static const PreviewProfile profile = withWItems(recordProfile(u"勘验笔录", "KYBL", surveyValues(), SurveyDocumentExport()));
    return profile;
}

const PreviewProfile &HearingPreviewProfile()
{
    static const PreviewProfile profile = [] {
        PreviewProfile p = recordProfile(u"听证笔录", "TZBL", hearingValues(), HearingDocumentExport());
        p.categoryWordInLabels = true;
        p.investigationSignatures = true;
        return p;
    }();
    return profile;
}

} // namespace bilu
