#include "print/exportrules.h"

#include <algorithm>

// The Word exports of the record lists: the kinds' placeholders as the lists fill them.
// Each list keeps the WPS flavour for the rest of the run once it took it, apart from the
// previews of the same kind.
namespace bilu {
namespace {

PlaceholderRule *find(DocumentExportDescription &description, const QString &placeholder)
{
    const auto it = std::find_if(description.placeholders.begin(), description.placeholders.end(),
                                 [&](const PlaceholderRule &r) { return r.placeholder == placeholder; });
    return it == description.placeholders.end() ? nullptr : &*it;
}

DocumentExportDescription listExport(DocumentExportDescription description)
{
    description.keepsWps = true;
    description.wpsUnit = QStringLiteral("list/") + description.table;
    return description;
}

} // namespace

const DocumentExportDescription &InquiryListDocumentExport(EditionKind edition)
{
    static const DocumentExportDescription standalone = listExport(InquiryDocumentExport());
    // The network list also fills its older table's name of the person's unit, "#THDX_DW",
    // so that the templates of either table come out whole from every inquiry export; and
    // with no template of the category it takes the general one of the month's talks.
    static const DocumentExportDescription network = [] {
        DocumentExportDescription s = standalone;
        PlaceholderRule unit = *find(s, QStringLiteral("#THDX_GZDW"));
        unit.placeholder = QStringLiteral("#THDX_DW");
        s.placeholders.append(unit);
        s.fallbackTemplate = QStringLiteral("月谈话笔录");
        return s;
    }();
    return edition == EditionKind::Network ? network : standalone;
}

const DocumentExportDescription &StatementListDocumentExport()
{
    static const DocumentExportDescription description = listExport(StatementDocumentExport());
    return description;
}

// The inspection list's template is the user's 现场检查记录, whatever the record's category.
const DocumentExportDescription &InspectionListDocumentExport()
{
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s = listExport(InspectionDocumentExport());
        s.placeholders = WithRulesOf(InspectionListRules(), s.placeholders);
        s.fixedCategory = QStringLiteral("现场检查记录");
        s.userTemplatesOnly = true;
        return s;
    }();
    return description;
}

const DocumentExportDescription &SurveyListDocumentExport()
{
    static const DocumentExportDescription description = listExport(SurveyDocumentExport());
    return description;
}

const DocumentExportDescription &HearingListDocumentExport()
{
    static const DocumentExportDescription description = [] {
        DocumentExportDescription s = listExport(HearingDocumentExport());
        s.fallbackTemplate.clear();
        return s;
    }();
    return description;
}

} // namespace bilu
