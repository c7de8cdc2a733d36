/*
 * Implements the 空白笔录 form: the constructor lays out the category box, the page count and two
 * buttons, then fills the categories for the edition. 打印 checks the input, writes the chosen
 * category into the session's print layout and clears its blmc. It then makes a PreviewWindow for
 * a BlankSheet and passes it to the preview shower, a function-local static that
 * setBlankPreviewShower replaces; when the shower is empty, the preview runs modally.
 */
#include "print/ui/blankrecordform.h"

#include "core/error.h"
#include "print/ui/previewwindow.h"
#include "services/dictionaryitems.h"
#include "services/messages.h"
#include "services/session.h"
#include "widgets/combohelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {
namespace {

BlankPreviewShower &shower()
{
    // Shared by every form; empty until setBlankPreviewShower sets it.
    static BlankPreviewShower s;
    return s;
}

void notice(const QString &text, MsgIcon icon, QWidget *parent)
{
    showMessage({QStringLiteral("提示"), text, MsgButtons::Ok, icon, parent});
}

} // namespace

void setBlankPreviewShower(BlankPreviewShower s)
{
    shower() = std::move(s);
}

BlankRecordForm::BlankRecordForm(EditionKind edition, QWidget *parent) : TSkinFormmin(parent), m_edition(edition)
{
    setObjectName(edition == EditionKind::Network ? QStringLiteral("frmKBBL") : QStringLiteral("frmKBBL_bd"));
    setWindowTitle(QStringLiteral("空白笔录"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    // Closing with 退出 therefore deletes the form.
    setAttribute(Qt::WA_DeleteOnClose);
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);

    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(12);
    Label3 = new QLabel(QStringLiteral("笔  录 类 别："), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    cmbBLLB = new QComboBox(this);
    cmbBLLB->setObjectName(QStringLiteral("cmbBLLB"));
    cmbBLLB->setEditable(true);
    // The box is editable so a category can be typed, and NoInsert keeps typed text out of the
    // list.
    cmbBLLB->setInsertPolicy(QComboBox::NoInsert);
    Label1 = new QLabel(QStringLiteral("空白笔录页数："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edttk = new QLineEdit(QStringLiteral("1"), this);
    edttk->setObjectName(QStringLiteral("edttk"));
    edttk->setAlignment(Qt::AlignRight);
    Label2 = new QLabel(QStringLiteral("（页）"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    FlatButton2 = new QPushButton(QStringLiteral("打印(&P)"), this);
    FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
    FlatButton1 = new QPushButton(QStringLiteral("退出(&E)"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(cmbBLLB, 0, 1, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edttk, 1, 1);
    grid->addWidget(Label2, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FlatButton2);
    buttons->addWidget(FlatButton1);
    grid->addLayout(buttons, 2, 0, 1, 3);
    setFixedSize(330, 170);

    connect(FlatButton2, &QPushButton::clicked, this, &BlankRecordForm::btnPrintsClick);
    connect(FlatButton1, &QPushButton::clicked, this, &BlankRecordForm::btnExitClick);
    loadCategories();
}

// The network edition offers the user's and the administrator's categories (the first
// chosen), the standalone one the user's list file (谈话笔录 chosen when it is there). A
// list that cannot be read stays empty: a category can still be typed.
void BlankRecordForm::loadCategories()
{
    cmbBLLB->clear();
    if (m_edition == EditionKind::Network) {
        try {
            const QList<DictItem> items = UserDictionaryItems(Edition(m_edition).connection(), QStringLiteral("FB BLLB-2020"),
                                                              Session().CurrentUserNo);
            for (const DictItem &item : items)
                cmbBLLB->addItem(item.text, item.code);
        } catch (const Error &) {
            // Entries added before the failure are removed, leaving the list empty.
            cmbBLLB->clear();
        }
        if (cmbBLLB->count() > 0)
            cmbBLLB->setCurrentIndex(0);
        return;
    }
    cmbBLLB->addItems(IniListItems(Edition(m_edition).listFile(), QStringLiteral("笔录类别")));
    // Nothing is chosen and the edit text is blank unless 谈话笔录 is then selected, so the standalone
    // check in 打印 asks for a category.
    cmbBLLB->setCurrentIndex(-1);
    cmbBLLB->setEditText(QString());
    SelectComboByText(cmbBLLB, QStringLiteral("谈话笔录"));
}

void BlankRecordForm::btnPrintsClick()
{
    // Only the standalone edition needs a category; the network one may print with an empty one.
    if (m_edition == EditionKind::Standalone && cmbBLLB->currentText().isEmpty()) {
        notice(QStringLiteral("请选择笔录类别！"), MsgIcon::Information, this);
        return;
    }
    bool ok = false;
    const int pages = edttk->text().toInt(&ok);
    if (!ok) {
        notice(QStringLiteral("'%1' is not a valid integer value").arg(edttk->text()), MsgIcon::Stop, this);
        return;
    }
    // The upper bound is checked first: 201 gives the 200-page warning, while 0 or -3 give the
    // one-page warning; text that is not an integer, such as an empty box, never reaches these
    // checks.
    if (pages > MostPages) {
        notice(QStringLiteral("空白笔录页数不能超过200页！"), MsgIcon::Warning, this);
        return;
    }
    if (pages < 1) {
        notice(QStringLiteral("空白笔录页数不能少于1页！"), MsgIcon::Warning, this);
        return;
    }
    PrintLayout &layout = Session().PrintLayout;
    // The category goes into the session's layout before the preview is built.
    layout.lb = cmbBLLB->currentText().trimmed();
    layout.blmc.clear();

    // A new preview at every 打印, composed for the category now chosen.
    auto *preview = new PreviewWindow(BlankSheet{pages, m_edition}, this);
    // Parented to the form and deleted when closed, so each preview is freed once it is shut.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    if (shower())
        shower()(preview);
    else
        preview->exec();
}

void BlankRecordForm::btnExitClick()
{
    close();
}

} // namespace bilu
