/*
 * Defines the 陈述申辩笔录 preview profile by reusing the inquiry's. Its value table is the inquiry's
 * plus the document number cswh, and its export description is the inquiry's with the statement's
 * table, time captions and a #CSWH placeholder. Each is built once, on first call, into a
 * function-local static, and the profile keeps pointers to the other two statics.
 */
#include "print/previewprofile.h"

#include "print/documentexport.h"

#include <algorithm>

namespace bilu {
namespace {

// The inquiry's report values and the statement's document number.
const ValueTable &statementValues()
{
    static const ValueTable table = [] {
        ValueTable t = *InquiryPreviewProfile().values;
        // cswh reads edtCSWH and can be overridden under key cswh, with placeholder #cswh.
        t.append(TextValue(u"cswh", u"edtCSWH", u"cswh"));
        return t;
    }();
    return table;
}

} // namespace

const PreviewProfile &StatementPreviewProfile()
{
    static const PreviewProfile profile{
        QStringLiteral("陈述申辩笔录"),
        QStringLiteral("TfrmDYYL_CSBL"),
        QStringLiteral("SW"),
        QStringLiteral("W"),
        &statementValues(),
        QStringLiteral("edtBLMC"),
        QStringLiteral("edtXM"),
        QStringLiteral("dtJSSJ"),
        &StatementDocumentExport(),
    };
    return profile;
}

// The inquiry's placeholders on the statement's table; its times are the statement's.
const DocumentExportDescription &StatementDocumentExport()
{
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s = InquiryDocumentExport();
        s.table = QStringLiteral("BLXX_CSBL");
        s.labels.insert(QStringLiteral("thkssj"), QStringLiteral("陈述开始时间"));
        s.labels.insert(QStringLiteral("thjssj"), QStringLiteral("陈述结束时间"));
        s.keepsWps = true;
        // The statement's document number, before the unit's full name.
        PlaceholderRule number;
        number.placeholder = QStringLiteral("#CSWH");
        number.keys = {QStringLiteral("cswh")};
        number.blanks = 7;
        // When the inquiry has no #BADW rule the iterator is the end, and the number is appended
        // last.
        const auto badw = std::find_if(s.placeholders.begin(), s.placeholders.end(),
                                       [](const PlaceholderRule &r) { return r.placeholder == QLatin1String("#BADW"); });
        s.placeholders.insert(badw, number);
        return s;
    }();
    return description;
}

} // namespace bilu
