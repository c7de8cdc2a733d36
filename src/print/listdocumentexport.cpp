#include "print/documentexport.h"

#include <algorithm>

// The Word exports of the record lists: the kinds' placeholders as the lists fill them.
// Each list keeps the WPS flavour for the rest of the run once it took it, apart from the
// previews of the same kind.
namespace bilu {
namespace {

PlaceholderRule *find(DocumentExportSpec &spec, const QString &placeholder)
{
    const auto it = std::find_if(spec.placeholders.begin(), spec.placeholders.end(),
                                 [&](const PlaceholderRule &r) { return r.placeholder == placeholder; });
    return it == spec.placeholders.end() ? nullptr : &*it;
}

DocumentExportSpec listExport(DocumentExportSpec spec)
{
    spec.keepsWps = true;
    spec.wpsUnit = QStringLiteral("list/") + spec.table;
    return spec;
}

} // namespace

const DocumentExportSpec &InquiryListDocumentExport(EditionKind edition)
{
    static const DocumentExportSpec standalone = listExport(InquiryDocumentExport());
    // The network list fills the older table: no count of the interview, no document type
    // nor postcode, the person's unit as "#THDX_DW"; and with no template of the category
    // it takes the general one of the month's talks.
    static const DocumentExportSpec network = [] {
        DocumentExportSpec s = standalone;
        s.placeholders.removeIf([](const PlaceholderRule &r) {
            return r.placeholder == QLatin1String("#THCS") || r.placeholder == QLatin1String("#THDX_ZJLX")
                   || r.placeholder == QLatin1String("#THDX_YB");
        });
        find(s, QStringLiteral("#THDX_GZDW"))->placeholder = QStringLiteral("#THDX_DW");
        s.fallbackTemplate = QStringLiteral("月谈话笔录");
        return s;
    }();
    return edition == EditionKind::Network ? network : standalone;
}

const DocumentExportSpec &StatementListDocumentExport()
{
    static const DocumentExportSpec spec = listExport(StatementDocumentExport());
    return spec;
}

} // namespace bilu
