#pragma once

#include "services/edition.h"
#include "widgets/skinwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

class PreviewWindow;

// "空白笔录": prints blank record sheets to fill in by hand. The officer chooses a category
// and a number of pages; 打印 opens a new blank preview of them over the form, which stays
// for further sheets. The record lists open it, one instance, modeless and on top.
class BlankRecordForm : public TSkinFormmin
{
    Q_OBJECT

public:
    explicit BlankRecordForm(EditionKind edition, QWidget *parent = nullptr);

    void btnPrintsClick();   // 打印
    void btnExitClick();     // 退出

    // Pages above this are refused: every page is laid out at once.
    static constexpr int MostPages = 200;

    QLabel *Label3 = nullptr;
    QComboBox *cmbBLLB = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *edttk = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *FlatButton2 = nullptr;   // 打印(&P)
    QPushButton *FlatButton1 = nullptr;   // 退出(&E)

private:
    void loadCategories();

    EditionKind m_edition;
};

// What 打印 does with the preview it made, replaceable so that tests see it without a
// modal loop; an empty function shows it modally.
using BlankPreviewShower = std::function<void(PreviewWindow *)>;
void setBlankPreviewShower(BlankPreviewShower shower);

} // namespace bilu
