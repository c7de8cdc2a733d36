/*
 * Two windows edit inquiry records, one for each edition; both take the same kind description and
 * differ only in edition and object name.
 */
#include "records/editors/inquiryeditor.h"

namespace bilu {

TfrmBLXX::TfrmBLXX(QWidget *parent) : RecordEditorWindow(InquiryKind(), EditionKind::Network, parent)
{
    setObjectName(QStringLiteral("frmBLXX"));
}

TfrmBLXX_bd::TfrmBLXX_bd(QWidget *parent) : RecordEditorWindow(InquiryKind(), EditionKind::Standalone, parent)
{
    setObjectName(QStringLiteral("frmBLXX_bd"));
}

} // namespace bilu
