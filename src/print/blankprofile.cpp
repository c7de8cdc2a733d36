#include "print/previewprofile.h"

#include "print/documentexport.h"

namespace bilu {

// A sheet without a record: no values, no names from an editor; its labels and
// signature lines speak of its category.
const PreviewProfile &BlankPreviewProfile()
{
    static const ValueTable noValues;
    static const PreviewProfile profile{
        QStringLiteral("空白笔录"),
        QStringLiteral("TfrmDYYL_kb"),
        QStringLiteral("S"),
        QString(),
        &noValues,
        QString(),
        QString(),
        QString(),
        &BlankDocumentExport(),
        true,
        true,
    };
    return profile;
}

} // namespace bilu
