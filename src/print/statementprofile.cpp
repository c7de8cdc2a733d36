#include "print/previewprofile.h"

namespace bilu {
namespace {

// The inquiry's report values and the statement's document number.
const ValueTable &statementValues()
{
    static const ValueTable table = [] {
        ValueTable t = *InquiryPreviewProfile().values;
        ValueRule number;
        number.name = QStringLiteral("cswh");
        number.control = QStringLiteral("edtCSWH");
        number.overrideKey = QStringLiteral("cswh");
        t.append(number);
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
    };
    return profile;
}

} // namespace bilu
