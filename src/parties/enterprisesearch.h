#pragma once

#include "parties/partysearch.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace bilu {

class Edition;

// The enterprise search of the pickers, lists and the document screens: "企业：" (or
// "企业名称："), "企业法人：", "所属行业：", "安全级别：" and "显示：" (or "显示前：") ... "条数据".
// The screen puts it in its own group with its own buttons and runs the query it makes.
class EnterpriseSearchBox : public QWidget
{
    Q_OBJECT

public:
    // Where the industry and level lists take their entries.
    enum class Lists {
        ListFile,   // "全部", then the values of the user's list file ("所属行业",
                    // "安全级别"); nothing chosen
        Dictionary, // "全部" (chosen), then the user's and admin's dictionary items
                    // ("FB SSHY-2020", "FB AQJB-2020"); a failure shows message 26
    };

    // nameMaxLength: characters the name takes; 0 for no limit.
    EnterpriseSearchBox(const QString &nameCaption, int nameMaxLength, const QString &countCaption,
                        QWidget *parent = nullptr);

    void loadLists(const Edition &edition, Lists from);
    // The search as typed; an emptied row count becomes "20" first. Raises Error when the
    // row count is not a number.
    EnterpriseCriteria criteria();
    BoundSql query(const Edition &edition);

    QLineEdit *edtQYMC = nullptr;
    QLineEdit *edtQYFR = nullptr; // at most 8 characters
    QComboBox *cmbSSHY = nullptr;
    QComboBox *cmbAQJB = nullptr;
    QLineEdit *edttk = nullptr;
};

} // namespace bilu
