/*
 * Builds a list-and-edit window: a toolbar, an optional filter strip, a fixed-width grid on the
 * left and an edit area that fills the rest. The edit state drives the window: setEditState
 * records it, sets the toolbar through SetToolbarState, enables or disables every registered edit
 * field and then calls editStateChanged. The grid's current row reaches fillFields through
 * showCurrentRow. Add, edit/save and delete call the hooks, and a successful save or delete
 * reloads the data and shows the current row again. The hooks defined here do nothing, allow
 * editing or report failure.
 */
#include "widgets/listeditform.h"

#include "widgets/controllook.h"
#include "widgets/gridexport.h"
#include "widgets/gridlook.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace bilu {
namespace {

const QColor FormColour(245, 245, 245);

QWidget *fixedHeightPanel(QWidget *parent, const QString &name, int height)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setFixedHeight(height);
    return panel;
}

} // namespace

ListEditForm::ListEditForm(Variant variant, QWidget *parent) : TSkinFormmin(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(variant == Variant::Standalone ? 703 : 629, 460);
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")});
    font.setPixelSize(12);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FormColour);
    setPalette(palette);

    // The top 26 pixels stay bare: caption, close button and the place to drag the window.
    setContentsMargins(1, 26, 1, 2);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);

    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setStyleSheet(QStringLiteral(
        "QFrame#RzPanel1 { border: 1px solid palette(highlight); background: rgb(245, 245, 245); }"));
    formLayout->addWidget(RzPanel1);
    auto *panelLayout = new QVBoxLayout(RzPanel1);
    panelLayout->setContentsMargins(0, 0, 0, 0); // inside the 1-pixel border
    panelLayout->setSpacing(0);

    tbBase = fixedHeightPanel(RzPanel1, QStringLiteral("tbBase"), 39);
    auto *toolbarLayout = new QHBoxLayout(tbBase);
    toolbarLayout->setContentsMargins(2, 2, 2, 2);
    toolbarLayout->setSpacing(0);
    // Each button is added to the toolbar when it is created, so the calls below fix the buttons'
    // left-to-right order.
    const auto toolButton = [this, toolbarLayout](const QString &name, const QString &caption, int image) {
        auto *button = new QToolButton(tbBase);
        button->setObjectName(name);
        button->setText(caption);
        button->setIcon(ImageList1(image));
        button->setIconSize(QSize(18, 18));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedHeight(35);
        button->setMinimumWidth(43); // wider where a caption needs it
        toolbarLayout->addWidget(button);
        return button;
    };
    TbtnAdd = toolButton(QStringLiteral("TbtnAdd"), QStringLiteral("增加&N"), 0);
    TbtnEdit = toolButton(QStringLiteral("TbtnEdit"), QStringLiteral("修改&E"), 3);
    TbtnDelete = toolButton(QStringLiteral("TbtnDelete"), QStringLiteral("删除&D"), 2);
    TbtnCancel = toolButton(QStringLiteral("TbtnCancel"), QStringLiteral("取消&C"), 15);
    TbtnPrint = toolButton(QStringLiteral("TbtnPrint"), QStringLiteral("打印&C"), 6);
    TbtnPrint->hide(); // no screen prints its grid
    TbtnExcel = toolButton(QStringLiteral("TbtnExcel"), QStringLiteral("e&Xcel"), 25);
    TbtnExit = toolButton(QStringLiteral("TbtnExit"), QStringLiteral("退出&Q"), 23);
    toolbarLayout->addStretch();
    panelLayout->addWidget(tbBase);

    // Only variants other than NoFilter get the 41-pixel strip Panel3; for NoFilter it is not
    // created here.
    if (variant != Variant::NoFilter) {
        Panel3 = fixedHeightPanel(RzPanel1, QStringLiteral("Panel3"), 41);
        panelLayout->addWidget(Panel3);
    }

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    Panel1 = new QWidget(RzPanel1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(333);
    auto *gridLayout = new QVBoxLayout(Panel1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid = new QTableView(Panel1);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    gridLayout->addWidget(DBGrid);
    body->addWidget(Panel1);
    editArea = new QWidget(RzPanel1);
    editArea->setObjectName(QStringLiteral("editArea"));
    // The stretch factor gives every change in the window's width to the edit area, while the grid
    // panel keeps its 333 pixels.
    body->addWidget(editArea, 1);
    panelLayout->addLayout(body, 1);

    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250,
                  variant == Variant::Standalone ? 0 : 718, variant == Variant::Standalone ? 0 : 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);

    connect(TbtnAdd, &QToolButton::clicked, this, &ListEditForm::onAdd);
    connect(TbtnEdit, &QToolButton::clicked, this, &ListEditForm::onEditOrSave);
    connect(TbtnDelete, &QToolButton::clicked, this, &ListEditForm::onDelete);
    // Cancel discards edits by showing the current row again, which refills the fields and returns
    // to browsing.
    connect(TbtnCancel, &QToolButton::clicked, this, &ListEditForm::showCurrentRow);
    connect(TbtnExcel, &QToolButton::clicked, this, [this] { ExportGridToExcel(DBGrid); });
    connect(TbtnExit, &QToolButton::clicked, this, &QWidget::close);
}

QIcon ListEditForm::ImageList1(int index)
{
    const QString path = QStringLiteral(":/toolbar/%1.png").arg(index);
    // A missing image gives an empty icon rather than a failure, so the button shows just its
    // caption.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

void ListEditForm::SetToolbarState()
{
    const auto enable = [this](bool add, bool edit, bool remove, bool cancel, bool print) {
        TbtnAdd->setEnabled(add);
        TbtnEdit->setEnabled(edit);
        TbtnDelete->setEnabled(remove);
        TbtnCancel->setEnabled(cancel);
        TbtnPrint->setEnabled(print);
    };
    // EditNone disables these buttons; browsing allows all of them but Cancel; editing or
    // inserting allows only Save and Cancel. Exit and Excel are not touched here.
    switch (EditState) {
    case EditNone: enable(false, false, false, false, false); break;
    case EditBrowse: enable(true, true, true, false, true); break;
    case EditEdit:
    case EditInsert: enable(false, true, false, true, false); break;
    default: break;
    }
    // One button starts editing and saves.
    const bool editing = EditState == EditEdit || EditState == EditInsert;
    TbtnEdit->setText(editing ? QStringLiteral("保存&S") : QStringLiteral("修改&E"));
    TbtnEdit->setIcon(ImageList1(editing ? 1 : 3));
}

// With these hooks editing is always allowed, while saving and deleting report failure, so
// afterChange is never reached.
void ListEditForm::fillFields(const QModelIndex &) {}
void ListEditForm::clearFields() {}
bool ListEditForm::mayEditRecord(const QModelIndex &) { return true; }
bool ListEditForm::saveRecord(bool) { return false; }
bool ListEditForm::deleteRecord(const QModelIndex &) { return false; }
void ListEditForm::reloadData() {}

void ListEditForm::setDataModel(QAbstractItemModel *model)
{
    // The grid makes a new selection model for each new model and does not delete the old one. The
    // old one is deleted later here unless the grid kept the same one.
    QItemSelectionModel *previous = DBGrid->selectionModel();
    DBGrid->setModel(model);
    if (previous && previous != DBGrid->selectionModel())
        previous->deleteLater();
    if (QItemSelectionModel *selection = DBGrid->selectionModel()) {
        // m_showingRow stops the row change made by showCurrentRow itself from running
        // showCurrentRow again.
        connect(selection, &QItemSelectionModel::currentRowChanged, this, [this] {
            if (!m_showingRow)
                showCurrentRow();
        });
    }
}

void ListEditForm::addEditField(QWidget *field)
{
    m_editFields.append(field);
    // A field added during an edit starts enabled, so it matches the fields registered earlier.
    if (EditState == EditEdit || EditState == EditInsert)
        EnableEditControl(field);
    else
        DisableEditControl(field);
}

void ListEditForm::showCurrentRow()
{
    QAbstractItemModel *model = DBGrid->model();
    if (!model || model->rowCount() == 0) {
        // Nothing to show: back to the toolbar as created, where only adding makes sense.
        clearFields();
        EditState = EditNone;
        for (QToolButton *button : {TbtnAdd, TbtnEdit, TbtnDelete, TbtnCancel, TbtnPrint})
            button->setEnabled(true);
        TbtnEdit->setText(QStringLiteral("修改&E"));
        TbtnEdit->setIcon(ImageList1(3));
        for (QWidget *field : std::as_const(m_editFields))
            DisableEditControl(field);
        // This path bypasses setEditState, so editStateChanged is called directly to report the
        // change to EditNone.
        editStateChanged();
        return;
    }
    QModelIndex current = DBGrid->currentIndex();
    if (!current.isValid()) {
        const QScopedValueRollback guard(m_showingRow, true);
        // Row 0, column 0 becomes current under the guard, which restores m_showingRow to its
        // previous value when the block ends.
        DBGrid->setCurrentIndex(model->index(0, 0));
        current = DBGrid->currentIndex();
    }
    // fillFields always gets column 0 of the row, whichever cell is current, so each record is
    // passed as one kind of index.
    fillFields(model->index(current.row(), 0));
    setEditState(EditBrowse);
}

void ListEditForm::setEditState(int state)
{
    EditState = state;
    SetToolbarState();
    const bool editable = state == EditEdit || state == EditInsert;
    for (QWidget *field : std::as_const(m_editFields)) {
        if (editable)
            EnableEditControl(field);
        else
            DisableEditControl(field);
    }
    editStateChanged();
}

void ListEditForm::editStateChanged() {}

void ListEditForm::onAdd()
{
    setEditState(EditInsert);
    // The state changes first, enabling the fields, and only then are they cleared for the new
    // record.
    clearFields();
}

void ListEditForm::onEditOrSave()
{
    if (EditState == EditBrowse) {
        const QModelIndex current = DBGrid->currentIndex();
        // A refusal leaves the form browsing; with no current row, editing starts without asking.
        if (current.isValid() && !mayEditRecord(current.model()->index(current.row(), 0)))
            return;
        setEditState(EditEdit);
    } else if ((EditState == EditEdit || EditState == EditInsert) && saveRecord(EditState == EditInsert))
        afterChange();
}

void ListEditForm::onDelete()
{
    const QModelIndex current = DBGrid->currentIndex();
    // Without a current row nothing happens. After a successful delete, the current index left by
    // the reload decides what is shown, and showCurrentRow picks row 0 when none is set.
    if (current.isValid() && deleteRecord(current.model()->index(current.row(), 0)))
        afterChange();
}

void ListEditForm::afterChange()
{
    // The data is reloaded before the row is shown, so the fields come from the fresh data; a
    // model that is now empty takes showCurrentRow's EditNone path.
    reloadData();
    showCurrentRow();
}

} // namespace bilu
