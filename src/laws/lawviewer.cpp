/*
 * Builds one search form over a library's text files and runs it. The constructor lays out the
 * widgets, then fills the hidden category combo and the index tree from the library index, and
 * fills both again whenever LibraryChanges reports this view's folder. A search, from the button
 * or Enter in either box, turns the boxes into a phrase through currentPhrase; SearchLawFiles then
 * replaces the tab strip with one read-only view for each hit. A double-click on a leaf of the
 * tree shows just that file through ShowLawFile. Each result strip comes from newStrip, which
 * deletes the previous one, so only one strip and its views exist at a time. The docked forms and
 * the skinned window wrap the same view and differ only in object name, member kind and frame.
 */
#include "laws/lawviewer.h"

#include "laws/lawmaintenance.h"

#include "admin/adminui.h"

#include "core/fontnames.h"
#include "widgets/combohelpers.h"
#include "widgets/placement.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Point size of the result text; paragraphFormat derives the minimum line height from it, so
// changing it changes the line spacing too.
constexpr int ViewFontPoints = 12;
// Fixed pixel width of the tree panel; Panel5Click hides and shows the whole panel rather than
// resizing it.
constexpr int TreeWidth = 267;

// Converts points to pixels at the widget's vertical logical DPI, 72 points to the inch: 12 points
// at 96 DPI give 12 × 96 / 72 = 16 pixels.
double pointsToPixels(const QWidget *widget, double points)
{
    return points * widget->logicalDpiY() / 72.0;
}

} // namespace

LawSearchView::LawSearchView(Member member, EditionKind edition, QWidget *parent)
    : QWidget(parent), m_member(member), m_edition(edition),
      m_library(member == Member::Cases ? LawLibrary::cases() : LawLibrary::laws())
{
    setWindowTitle(member == Member::Cases ? QStringLiteral("类案指导") : QStringLiteral("法律法规条文查询"));
    // The widgets must exist before fillFromIndex fills the combo and the tree, and
    // RadioButton1Click runs last so the article boxes start out matching the checked
    // RadioButton1.
    buildForm();
    fillFromIndex();
    SelectComboByText(cmbFLLB, QStringLiteral("全部"));
    edttk->setAlignment(Qt::AlignRight);
    RadioButton1Click();
    // Only changes to this view's own library folder refill it; changes reported for other folders
    // are ignored.
    connect(&LibraryChanges::instance(), &LibraryChanges::changed, this, [this](const QString &folderName) {
        if (folderName == m_library.folderName)
            refillFromIndex();
    });
}

void LawSearchView::refillFromIndex()
{
    // Both are emptied first because fillFromIndex only appends; without this each change would
    // duplicate the entries and add a second top item.
    cmbFLLB->clear();
    TreeView1->clear();
    fillFromIndex();
    SelectComboByText(cmbFLLB, QStringLiteral("全部"));
}

void LawSearchView::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    GroupBox2 = new QGroupBox(QStringLiteral("查询条件"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *search = new QHBoxLayout(GroupBox2);
    const bool cases = m_member == Member::Cases;
    phraseLabel = new QLabel(cases ? QStringLiteral("内容：") : QStringLiteral("法规、细则、通知、条文内容："), GroupBox2);
    edtWhere = new QLineEdit(GroupBox2);
    edtWhere->setObjectName(QStringLiteral("edtWhere"));
    phraseLabel->setBuddy(edtWhere);
    RadioButton1 = new QRadioButton(QStringLiteral("按条文内容查询"), GroupBox2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("按条款号查询"), GroupBox2);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    articleBefore = new QLabel(QStringLiteral("第"), GroupBox2);
    edttk = new QLineEdit(GroupBox2);
    edttk->setObjectName(QStringLiteral("edttk"));
    edttk->setFixedWidth(80);
    articleAfter = new QLabel(QStringLiteral("条"), GroupBox2);
    btnSearch = new QPushButton(QStringLiteral("查询(&R)"), GroupBox2);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);
    search->addWidget(phraseLabel);
    search->addWidget(edtWhere, 1);
    search->addWidget(RadioButton1);
    search->addWidget(RadioButton2);
    search->addWidget(articleBefore);
    search->addWidget(edttk);
    search->addWidget(articleAfter);
    search->addWidget(btnSearch);
    // The case form searches by content only; its radio buttons and article widgets are hidden
    // here, and RadioButton1Click leaves them that way.
    if (cases) {
        for (QWidget *w : std::initializer_list<QWidget *>{RadioButton1, RadioButton2, articleBefore, edttk, articleAfter})
            w->setVisible(false);
        FlatButton1 = new QPushButton(QStringLiteral("类案管理"), GroupBox2);
        FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
        FlatButton1->setAutoDefault(false);
        search->addWidget(FlatButton1);
        connect(FlatButton1, &QPushButton::clicked, this, &LawSearchView::FlatButton1Click);
    }
    // Never shown: the combo only carries the item texts that SearchLawFiles hands to
    // SearchLibrary.
    cmbFLLB = new QComboBox(GroupBox2);
    cmbFLLB->setObjectName(QStringLiteral("cmbFLLB"));
    cmbFLLB->hide();
    outer->addWidget(GroupBox2);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("Panel1"));
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    treePanel = new QWidget(body);
    treePanel->setObjectName(QStringLiteral("Panel4"));
    treePanel->setFixedWidth(TreeWidth);
    treePanel->setToolTip(QStringLiteral("隐藏/显示法规目录信息"));
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(treePanel);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    treeLayout->addWidget(TreeView1);
    bodyLayout->addWidget(treePanel);
    // A thin flat button beside the tree that toggles it; its arrow text is flipped by
    // Panel5Click.
    Panel5 = new QPushButton(QStringLiteral("<"), body);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedWidth(12);
    Panel5->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    Panel5->setFlat(true);
    Panel5->setToolTip(QStringLiteral("隐藏/显示法规目录信息"));
    bodyLayout->addWidget(Panel5);
    Panel2 = new QWidget(body);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *resultLayout = new QVBoxLayout(Panel2);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(Panel2, 1);
    outer->addWidget(body, 1);

    // The busy label is a child of the body but sits in no layout, so btnOKClick sizes it over the
    // whole body by hand before each search.
    Panel6 = new QLabel(QStringLiteral("正在查询。。。"), body);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setAlignment(Qt::AlignCenter);
    Panel6->setAutoFillBackground(true);
    Panel6->setStyleSheet(QStringLiteral("QLabel { color: red; background: rgb(245, 245, 245); }"));
    Panel6->hide();

    connect(btnSearch, &QPushButton::clicked, this, &LawSearchView::btnOKClick);
    // Enter in either box runs the same search as the button; both radio buttons share one
    // handler, which reads which of them is checked.
    connect(edtWhere, &QLineEdit::returnPressed, this, &LawSearchView::btnOKClick);
    connect(edttk, &QLineEdit::returnPressed, this, &LawSearchView::btnOKClick);
    connect(RadioButton1, &QRadioButton::clicked, this, &LawSearchView::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &LawSearchView::RadioButton1Click);
    connect(Panel5, &QPushButton::clicked, this, &LawSearchView::Panel5Click);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &LawSearchView::TreeView1DblClick);
}

void LawSearchView::fillFromIndex()
{
    const QList<LibraryEntry> entries = ReadLibraryIndex(m_library);
    cmbFLLB->addItem(QStringLiteral("全部"));
    for (const LibraryEntry &e : entries)
        cmbFLLB->addItem(e.value);

    // One top item titled with the library section holds all entries, and it is expanded at once.
    auto *top = new QTreeWidgetItem(TreeView1, {m_library.section});
    if (m_member == Member::Cases) {
        // Held in a std::function captured by reference so that the lambda can call itself for
        // each level of children; a plain lambda cannot name itself.
        const std::function<void(QTreeWidgetItem *, const QList<CaseNode> &)> AddCaseTreeChildren =
            [&AddCaseTreeChildren](QTreeWidgetItem *parent, const QList<CaseNode> &nodes) {
                for (const CaseNode &node : nodes)
                    AddCaseTreeChildren(new QTreeWidgetItem(parent, {node.entry.value}), node.children);
            };
        AddCaseTreeChildren(top, BuildCaseTree(entries));
    } else {
        // Laws form a flat list: each index value becomes a direct child of the top item.
        for (const LibraryEntry &e : entries)
            new QTreeWidgetItem(top, {e.value});
    }
    top->setExpanded(true);
}

void LawSearchView::RadioButton1Click()
{
    const bool byText = RadioButton1->isChecked();
    // By text, the article box is emptied and disabled; by article, the phrase box is emptied, so
    // switching modes discards what was typed in the other box.
    if (byText) {
        edtWhere->setVisible(true);
        edttk->setEnabled(false);
        edttk->clear();
    } else {
        edttk->setEnabled(true);
        edtWhere->clear();
    }
    // In the case form the article widgets stay hidden whatever the choice.
    if (m_member != Member::Cases) {
        for (QWidget *w : std::initializer_list<QWidget *>{articleBefore, edttk, articleAfter})
            w->setVisible(!byText);
    }
}

void LawSearchView::Panel5Click()
{
    // isHidden rather than isVisible, so the toggle still works while the view itself is not on
    // screen.
    const bool show = treePanel->isHidden();
    treePanel->setVisible(show);
    Panel5->setText(show ? QStringLiteral("<") : QStringLiteral(">"));
}

void LawSearchView::GroupBox2Click()
{
    GroupBox2->updateGeometry();
    GroupBox2->update();
}

void LawSearchView::FlatButton1Click()
{
    // Changes show in the tree the next time the viewer opens.
    if (!m_maintenance)
        m_maintenance = new CaseLibraryMaintenance;
    // exec blocks until the dialog closes; the dialog is then scheduled for deletion, and the
    // QPointer turns null once it is deleted, so a later click builds a new one.
    m_maintenance->exec();
    if (m_maintenance)
        m_maintenance->deleteLater();
}

bool LawSearchView::currentPhrase(QString &phrase)
{
    // Both boxes go to BuildSearchPhrase; a refusal is shown here and the caller stops without
    // touching the strip.
    const SearchPhrase built = BuildSearchPhrase(edtWhere->text(), edttk->text());
    if (!built.ok) {
        ShowRefusal(built.error);
        return false;
    }
    phrase = built.phrase;
    return true;
}

void LawSearchView::btnOKClick()
{
    QString phrase;
    if (!currentPhrase(phrase))
        return;
    // The label covers the whole body and is repainted at once: the search below runs before
    // control returns to the event loop, so without repaint the label would not appear until the
    // search had finished.
    Panel6->setGeometry(Panel6->parentWidget()->rect());
    Panel6->raise();
    Panel6->show();
    Panel6->repaint();
    SearchLawFiles(phrase);
}

QTabWidget *LawSearchView::newStrip()
{
    // Deleting the old strip also deletes its tab views; m_tabs is replaced at once, so resultView
    // never reaches a deleted strip.
    delete m_tabs;
    m_tabs = new QTabWidget(Panel2);
    m_tabs->setObjectName(QStringLiteral("PageControl"));
    // The look goes on the tab bar only: a style sheet on the strip would be applied to
    // every view in it.
    m_tabs->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { font-family: Verdana; font-weight: bold; height: 25px; background: white; padding: 0 4px; }"
        "QTabBar::tab:selected { color: palette(link); background: rgb(245, 245, 245); }"));
    // The palette gives the strip's own background the same grey as the selected tab.
    QPalette palette = m_tabs->palette();
    palette.setColor(QPalette::Window, QColor(245, 245, 245));
    m_tabs->setPalette(palette);
    Panel2->layout()->addWidget(m_tabs);
    return m_tabs;
}

void LawSearchView::SearchLawFiles(const QString &phrase)
{
    QTabWidget *strip = newStrip();
    QStringList items;
    // Every combo text, the first item included, goes to SearchLibrary in combo order.
    for (int i = 0; i < cmbFLLB->count(); ++i)
        items << cmbFLLB->itemText(i);
    for (const LawHit &hit : SearchLibrary(m_library, items, phrase)) {
        const int tab = strip->addTab(makeView(hit.text, hit.positions, phrase.size()),
                                      QStringLiteral("  ") + hit.item + QStringLiteral("  "));
        // The first tab is made current as it is added; the count check below may move the choice,
        // so three hits, for example, leave tab 1 current and one hit leaves tab 0.
        if (tab == 0)
            strip->setCurrentIndex(0);
    }
    // Of two or more files the second is shown.
    if (strip->count() >= 2)
        strip->setCurrentIndex(1);
    // Hidden only after all tabs are built; with no hit the new strip is left empty.
    Panel6->hide();
}

void LawSearchView::TreeView1DblClick(QTreeWidgetItem *item)
{
    // Only leaves open a file; an item with children only groups other entries.
    if (!item || item->childCount() > 0)
        return;
    // An empty value names no file.
    if (item->text(0).isEmpty())
        return;
    // Stored before ShowLawFile, which reads the entry from this member; it stays set even when
    // ShowLawFile then shows nothing.
    m_shownEntry = item->text(0);
    ShowLawFile();
}

void LawSearchView::ShowLawFile()
{
    QString phrase;
    if (!currentPhrase(phrase))
        return;
    // A file that cannot be read is treated as empty text.
    const QString text = ReadLibraryText(m_library, m_shownEntry).value_or(QString());
    const QList<qsizetype> positions = FindPhrase(text, phrase);
    // A phrase that does not occur leaves the current strip untouched; with an empty phrase the
    // file is shown anyway, and marks of length zero cover no text.
    if (!phrase.isEmpty() && positions.isEmpty())
        return;
    QTabWidget *strip = newStrip();
    strip->addTab(makeView(text, positions, phrase.size()), QStringLiteral("  ") + m_shownEntry + QStringLiteral("  "));
    strip->setCurrentIndex(0);
}

QTextEdit *LawSearchView::resultView(int tab) const
{
    // Null before any strip exists, for a tab index out of range, or when the tab's widget is not
    // a QTextEdit.
    return m_tabs ? qobject_cast<QTextEdit *>(m_tabs->widget(tab)) : nullptr;
}

QTextEdit *LawSearchView::makeView(const QString &text, const QList<qsizetype> &positions, qsizetype length)
{
    // Made without a parent; the caller's addTab gives it to the strip.
    auto *view = new QTextEdit;
    view->setReadOnly(true);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont font(fontFamilyForName(QStringLiteral("宋体")));
    font.setPointSize(ViewFontPoints);
    QTextDocument *document = view->document();
    document->setDefaultFont(font);

    // The paragraph format goes in first, so every paragraph of the text takes it.
    QTextCursor cursor(document);
    // One edit block holds the insert and all marks; the modified flag and undo stacks are reset
    // after it, so the view starts with nothing to undo.
    cursor.beginEditBlock();
    cursor.setBlockFormat(paragraphFormat());
    cursor.insertText(text);
    QTextCharFormat mark;
    mark.setForeground(QApplication::palette().color(QPalette::Highlight));
    mark.setFontWeight(QFont::Bold);
    for (const qsizetype at : positions) {
        // Positions are character offsets into the text and each mark spans length characters: a
        // hit at 40 with a 4-character phrase marks characters 40 to 43. mergeCharFormat keeps the
        // default font and adds only colour and weight.
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(mark);
    }
    cursor.endEditBlock();
    document->setModified(false);
    document->clearUndoRedoStacks();
    return view;
}

QTextBlockFormat LawSearchView::paragraphFormat() const
{
    // Line to line (size x 20 + 200) twips, at least single spacing; the case form sets
    // no space around paragraphs.
    const double twip = 1.0 / 20;
    // 30 twips is 1.5 points above and below each law paragraph, 2 pixels at 96 DPI.
    const double spacing = m_member == Member::Cases ? 0 : 30 * twip;
    QTextBlockFormat format;
    // With 12 points: 12 × 20 + 200 = 440 twips = 22 points, about 29.3 pixels at 96 DPI as the
    // least line height.
    format.setLineHeight(pointsToPixels(this, (ViewFontPoints * 20 + 200) * twip), QTextBlockFormat::MinimumHeight);
    format.setTopMargin(pointsToPixels(this, spacing));
    format.setBottomMargin(pointsToPixels(this, spacing));
    // 10 points on each side, about 13.3 pixels at 96 DPI.
    format.setLeftMargin(pointsToPixels(this, 10));
    format.setRightMargin(pointsToPixels(this, 10));
    return format;
}

DockedLawSearch::DockedLawSearch(const Edition &edition, QWidget *parent)
    : LawSearchView(Member::DockedLaws, edition.kind(), parent)
{
    // The object name tells the network and standalone docked forms apart; the view itself is the
    // same.
    setObjectName(edition.isNetwork() ? QStringLiteral("frmFLCXV") : QStringLiteral("frmFLCXV_bd"));
}

DockedCaseSearch::DockedCaseSearch(QWidget *parent) : LawSearchView(Member::Cases, EditionKind::Standalone, parent)
{
    // Always the case library, always of the standalone kind.
    setObjectName(QStringLiteral("frmLACXV"));
}

LawSearchWindow::LawSearchWindow(const Edition &edition, QWidget *parent)
    : SkinWindow(edition.isNetwork() ? Style::Main : Style::Compact, parent)
{
    setObjectName(edition.isNetwork() ? QStringLiteral("frmFLCXVS") : QStringLiteral("frmFLCXVS_bd"));
    // Modeless and deleted when closed, so each close frees the window and its view.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("法律法规条文查询"));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(edition.isNetwork());
    AddSystemButtons(false, false, true);
    // With these margins the resize below adds them back: 1010 + 2 wide and 569 + 28 high leave a
    // 1010 × 569 area for the view.
    setContentsMargins(1, 26, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new LawSearchView(LawSearchView::Member::WindowLaws, edition.kind(), this);
    layout->addWidget(m_view);
    resize(1010 + 2, 569 + 28);
}

void LawSearchWindow::showEvent(QShowEvent *event)
{
    // Placed only on the first show; later shows keep the window where it was.
    if (!m_placed) {
        m_placed = true;
        const QWidget *main = nullptr;
        // The last visible top-level widget inheriting bilu::MainWindow wins; when none is found,
        // main stays null and is passed as such.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits("bilu::MainWindow"))
                main = w;
        }
        PlaceWindow(this, main);
    }
    SkinWindow::showEvent(event);
}

} // namespace bilu
