/*
 * Edits the print layout used by the record preview, and writes it back on save. buildWindow
 * creates every control and registers it in m_controls under its layout key; fillControls and
 * fillItems then copy m_layout and the item lines into them, and applyAlignment enables a
 * position's left/top boxes only while its alignment reads CustomPlace. When the officer changes
 * the scope or the hidden category, showTargetLayout reloads the layout and items from the file
 * family a save would write to. btnSaveClick collects every control's text, the item ticks and the
 * computed values into PrintSettingsValues for SavePrintSettings. Only a save that is neither
 * refused nor failed replaces Session().PrintLayout and accepts the dialog.
 */
#include "print/ui/printsettingsform.h"

#include "core/error.h"
#include "core/fontnames.h"
#include "print/fontsize.h"
#include "services/messages.h"
#include "services/printlayoutfiles.h"
#include "services/usersettings.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/desktop.h"
#include "widgets/numberinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bilu {
namespace {

// The alignment choices for most rows. Only the last one, CustomPlace, makes applyAlignment enable
// that row's left and top boxes.
const QStringList AlignEntries = {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右"), CustomPlace};

// ItemBoxPositions lays the item boxes out within this width. The height is a minimum: fillItems
// raises it when five rows below the caption need more.
constexpr int ItemGroupWidth = 789;
constexpr int ItemGroupHeight = 141;
// The first row's top in the group; the rows below it follow 25 apart.
constexpr int FirstItemRow = 20;

// A modal message with the stop icon and only an OK button. Every error on this form goes through
// it.
void showError(const QString &text, QWidget *parent)
{
    showMessage({QStringLiteral("提示"), text, MsgButtons::Ok, MsgIcon::Stop, parent});
}

// Gives the text a save stores for a control: a line edit's text, a list's current text, or
// "1"/"0" for a tick box. Any other widget, or a null pointer from a missing key, yields an empty
// string.
QString controlText(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// A list shows the first entry equal to the value, or nothing.
void selectEntry(QComboBox *combo, const QString &value)
{
    // Clearing the index first means that a value matching no entry leaves the list blank, rather
    // than keeping whatever entry was shown before.
    combo->setCurrentIndex(-1);
    SelectComboByText(combo, value);
}

// The hints, by object name. Those of edtdwmc1, edtfooter_blqmmc and edtheader stay hidden.
const std::pair<const char *, const char16_t *> Hints[] = {
    {"cmbdwmc1_align", u"单位名称2为空时，不用设置。"},
    {"cmbdwmc_size", u"文字大小"}, {"cmbdwmc1_size", u"文字大小"}, {"cmbblmc_size", u"文字大小"},
    {"cmbgdnr_size", u"文字大小"}, {"cmbthcs_size", u"文字大小"},
    {"edtfooter_ym_left", u"距离页面左边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置为'自定义'。"},
    {"edtfooter_blqm_top", u"距离页脚上边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置选为'自定义'。"},
    {"edtfooter_ym_top", u"距离页脚上边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置选为'自定义'。"},
    {"edtheader_top", u"距离页脚上边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置选为'自定义'。"},
    {"edtfooter_blqm_left", u"距离页脚左边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置选为'自定义'。"},
    {"edtdwmc_jj", u"字间距用于调整单位名称文字字间距，通常不设置。"},
    {"edtdwmc1_jj", u"字间距用于调整单位名称文字字间距，通常不设置。"},
    {"edtblmc_jj", u"字间距用于调整笔录名称文字字间距，通常不设置。"},
    {"edtthcs_jj", u"字间距用于调整笔录名称文字字间距，通常不设置。"},
    {"edtblmc", u"此处笔录名称修改后，仅对本次打印有效，系统下次打印还是会使用系统默认笔录类别名称。如想永久使用自定义笔录名称，请将下方的‘笔录样式规范’设置为‘不同样式’。"},
    {"cmbbllb", u"可以自行输入笔录类别名称，但类别名称仅对本次打印有效。"},
    {"edtgdnr_left", u"笔录基本信息开始位置距离页面左边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置选为'自定义'。"},
    {"edtgdnr_top", u"笔录基本信息开始位置距离页面上边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置选为'自定义'。"},
    {"edtgdnr_linespace", u"固定内容每行距离"},
    {"Button2", u"高级设置可以自行修改笔录基本信息显示顺序、是否显示、显示宽度等设置。修改完毕后，请保存，退出软件再登录即可。"},
    {"Button6", u"高级设置可以自行修改笔录规定内容显示顺序、是否显示、显示宽度等设置。修改完毕后，请保存，退出软件再登录即可。"},
    {"Button7", u"高级设置可以自行修改笔录规定内容显示顺序、是否显示、显示宽度等设置。修改完毕后，请保存，退出软件再登录即可。"},
    {"cmbthnr_size", u"笔录谈话内容文字大小"}, {"cmbfooter_blqm_size", u"笔录谈话内容文字大小"},
    {"cmbfooter_ym_size", u"笔录谈话内容文字大小"}, {"cmbheader_size", u"笔录谈话内容文字大小"},
    {"cmbthnr_font", u"笔录谈话内容文字字体"}, {"cmbfooter_blqm_font", u"笔录谈话内容文字字体"},
    {"cmbfooter_ym_font", u"笔录谈话内容文字字体"}, {"cmbheader_font", u"笔录谈话内容文字字体"},
    {"cmbthnr_sj", u"段落是否缩进显示"},
    {"cmbthnr_gs", u"笔录谈话内容背景样式，有虚线、实线样式。"},
    {"Button5", u"设置笔录问话内容签名内容。"},
    {"cmbfooter_ym_gs", u"设置页码值是否显示。"},
    {"edtPage_leftmargin", u"距离页面左边界的距离。"}, {"edtPage_rightmargin", u"距离页面左边界的距离。"},
    {"edtPage_topmargin", u"距离页面上边界的距离。"}, {"edtPage_bottommargin", u"距离页面上边界的距离。"},
    {"Button3", u"点击进入导出WORD文件模版文件夹"},
    {"Button4", u"点击进入样式设置文件夹,修改笔录规定内容时，请选择对应样式的'_gdnr.ini'文件。"},
};

// Set on every _left and _top box in PositionKeys before the Hints table is applied. A name listed
// in both therefore ends up with its hint from the table.
const char16_t *const PositionHint =
    u"距离页面左边界的距离，系统默认自动生成‘左上’位置，如需系统根据设定的‘左上’值定位，请把位置选为'自定义'。";

// A small example of a printed record page for the "效果示例" tab.
QPixmap examplePage()
{
    // The picture is drawn once at a fixed size. The six fields sit 28 apart from y=130 to 270, so
    // the loop leaves y at 298. The dashed body lines then start at 308 and run every 28 pixels up
    // to 756, which gives 17 lines.
    QImage page(421, 826, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    QFont title(fontFamilyForName(QStringLiteral("黑体")));
    title.setPixelSize(22);
    p.setFont(title);
    p.drawText(QRect(0, 40, 421, 30), Qt::AlignHCenter, QStringLiteral("XX市应急管理局"));
    title.setPixelSize(20);
    p.setFont(title);
    p.drawText(QRect(0, 80, 421, 30), Qt::AlignHCenter, QStringLiteral("调查询问笔录"));
    QFont body(fontFamilyForName(QStringLiteral("仿宋")));
    body.setPixelSize(13);
    p.setFont(body);
    const char16_t *fields[] = {u"时间：", u"地点：", u"询问人：", u"记录人：", u"被询问人：", u"工作单位："};
    int y = 130;
    for (const char16_t *field : fields) {
        p.drawText(40, y, QString::fromUtf16(field));
        p.drawLine(110, y + 3, 380, y + 3);
        y += 28;
    }
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    for (y += 10; y < 760; y += 28)
        p.drawLine(40, y, 380, y);
    p.setPen(Qt::black);
    // The page note is right-aligned at x=381, next to where the field and body lines end at 380.
    p.drawText(QRect(0, 780, 381, 20), Qt::AlignRight, QStringLiteral("第 1 页 共 1 页"));
    return QPixmap::fromImage(page);
}

} // namespace

// The form works on m_layout. Session().PrintLayout is assigned from it only after a successful
// save in btnSaveClick.
PrintSettingsForm::PrintSettingsForm(const Edition &edition, QWidget *parent) : QDialog(parent), m_layout(Session().PrintLayout)
{
    // The object name depends on the edition: TfrmDYSZ for the network edition, TfrmDYSZ_bd
    // otherwise.
    setObjectName(edition.isNetwork() ? QStringLiteral("TfrmDYSZ") : QStringLiteral("TfrmDYSZ_bd"));
    setWindowTitle(QStringLiteral("笔录样式设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont face(fontFamilyForName(QStringLiteral("宋体")));
    face.setPixelSize(13);
    setFont(face);
    // Must run before anything below. It creates cmbbllb, the scope buttons, GroupBox6 and every
    // control in m_controls that the filling steps use.
    buildWindow();

    // The list is filled before any selection is made. The scope button comes from the user
    // parameter print_ys: "1" selects per-category, anything else selects uniform.
    cmbbllb->addItems(PrintSettingsCategories());
    (Session().UserParams.print_ys == u"1" ? m_perCategory : m_uniform)->setChecked(true);
    // The category: the list entry of the record being printed, else of the title, else
    // the title as text.
    selectEntry(cmbbllb, m_layout.blmc);
    SelectComboByText(cmbbllb, m_layout.lb);
    if (cmbbllb->currentText().isEmpty())
        cmbbllb->setEditText(m_layout.blmc);

    // The layout as the preview left it, from the family its files came from.
    m_openedLayout = m_layout;
    // CategorySuffix names the file family the current layout came from. Setting m_shownSuffix to
    // it lets the showTargetLayout call below return early when scope and category point at those
    // same files.
    m_openedSuffix = CategorySuffix();
    m_openedItems = ReadItemLines(m_openedSuffix);
    m_shownSuffix = m_openedSuffix;
    m_itemLines = m_openedItems;
    // The controls are filled before the alignments are applied, so each position box's enabled
    // state follows the alignment just loaded.
    fillControls();
    fillItems(m_itemLines);
    for (const AlignedPosition &pair : AlignedPositions())
        applyAlignment(pair.prefix);
    // What a save would write to is what the form shows.
    connect(m_perCategory, &QRadioButton::toggled, this, &PrintSettingsForm::showTargetLayout);
    // These signals are connected only after the initial filling, so setting the scope button and
    // the category above does not trigger a reload.
    connect(cmbbllb, &QComboBox::currentTextChanged, this, &PrintSettingsForm::showTargetLayout);
    // Run once by hand. If the scope and category name a different family than the one opened, the
    // form switches to that family's files now.
    showTargetLayout();
    resize(1246, 667);
}

// Creates a line edit and registers it in m_controls under key. The object name defaults to "edt"
// plus the key. A width of 0 or less leaves the width free. Registering a key a second time
// replaces the earlier control, so only the last one is filled and saved.
QLineEdit *PrintSettingsForm::edit(const QString &key, int width, const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name.isEmpty() ? QStringLiteral("edt") + key : name);
    if (width > 0)
        e->setFixedWidth(width);
    m_controls.insert(key, e);
    return e;
}

// The list starts with no selection, so a stored value that matches no entry shows as blank. The
// object name defaults to "cmb" plus the key.
QComboBox *PrintSettingsForm::list(const QString &key, const QStringList &entries, int width, const QString &name)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name.isEmpty() ? QStringLiteral("cmb") + key : name);
    c->addItems(entries);
    c->setCurrentIndex(-1);
    if (width > 0)
        c->setFixedWidth(width);
    m_controls.insert(key, c);
    return c;
}

// The tick box saves as "1" or "0" through controlText. The object name defaults to "chk" plus the
// key.
QCheckBox *PrintSettingsForm::tick(const QString &key, const QString &caption, const QString &name)
{
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(name.isEmpty() ? QStringLiteral("chk") + key : name);
    m_controls.insert(key, c);
    return c;
}

void PrintSettingsForm::buildWindow()
{
    // One font list and one size list are shared by every font and size box; thnr_size is the only
    // size box with its own entries.
    const QStringList fonts = fontNameList();
    const QStringList sizes = TypeSizeNames();

    auto label = [this](const QString &text, const QString &hint = QString()) {
        auto *l = new QLabel(text, this);
        l->setToolTip(hint);
        return l;
    };
    // A null label adds only the widget, which is how the bold ticks and Button5 join a row.
    auto pairs = [](QHBoxLayout *row, std::initializer_list<std::pair<QLabel *, QWidget *>> items) {
        for (const auto &[l, w] : items) {
            if (l)
                row->addWidget(l);
            row->addWidget(w);
        }
    };
    // "位置：", "左", "上", then font, size and bold: the tail of most rows.
    auto placeAndFont = [&](QHBoxLayout *row, const QString &prefix, const QString &alignKey, const QStringList &alignments,
                            const QString &alignName, const QStringList &sizeList) {
        // Registers alignKey plus prefix_left, _top, _font, _size and _bold. alignName overrides
        // only the alignment list's object name.
        pairs(row, {{label(QStringLiteral("位置：")), list(alignKey, alignments, 80, alignName)},
                    {label(QStringLiteral("左"), QStringLiteral("请先选择'位置'为'自定义'，再来设置左边位置。")),
                     edit(prefix + QStringLiteral("_left"), 40)},
                    {label(QStringLiteral("上"), QStringLiteral("请先选择'位置'为'自定义'，再来设置上边位置。")),
                     edit(prefix + QStringLiteral("_top"), 40)},
                    {label(QStringLiteral("字体：")), list(prefix + QStringLiteral("_font"), fonts, 90)},
                    {label(QStringLiteral("大小：")), list(prefix + QStringLiteral("_size"), sizeList, 60)},
                    {nullptr, tick(prefix + QStringLiteral("_bold"), QStringLiteral("加粗"))}});
        row->addStretch();
    };
    // The object names given to the groups are what the Hints lookup and the bold caption loop
    // find them by.
    auto group = [this](const QString &name, const QString &caption) {
        auto *g = new QGroupBox(caption, this);
        g->setObjectName(name);
        return g;
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    outer->setSpacing(4);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    columns->addLayout(left, 1);

    // Notes, above the example page: beside the groups they leave the left column the
    // height of its groups alone.
    auto *notes = new QLabel(this);
    notes->setWordWrap(true);
    notes->setTextFormat(Qt::RichText);
    notes->setText(QStringLiteral(
        "<span style='color:red;font-weight:bold'>说明</span><br><span style='color:maroon'>"
        "1.[标准公文尺寸(厘米):A4纸宽21,高29.7.左边距2.8,上边距3.7,右边距2.6,下边距3.5]如三号字体,每行28个字,"
        "可将边距设为左'2.8',上'3.7',右'2.2',下'3.4';每行27字，可将边距设为左'2.8',上'3.7',右'2.6',下'3.4'.<br>"
        "2.如果你的'谈话笔录、询问笔录'等多个笔录的样式格式都不同,请将笔录样式作用范围设置为'所有类别笔录不同样式',"
        "否则设置为'所有类别笔录统一样式'.此处笔录样式调整后，请自行调整导出WORD文件模板格式.</span>"));

    // Scope and margins.
    auto *scopeRow = new QHBoxLayout;
    QGroupBox *RadioGroup1 = group(QStringLiteral("RadioGroup1"), QStringLiteral("笔录样式作用范围"));
    auto *scopeLayout = new QHBoxLayout(RadioGroup1);
    m_uniform = new QRadioButton(QStringLiteral("所有类别笔录统一样式"), RadioGroup1);
    m_perCategory = new QRadioButton(QStringLiteral("所有类别笔录不同样式"), RadioGroup1);
    m_uniform->setObjectName(QStringLiteral("RadioGroup1_0"));
    m_perCategory->setObjectName(QStringLiteral("RadioGroup1_1"));
    // Only a starting state; the constructor then checks the button that matches print_ys.
    m_uniform->setChecked(true);
    scopeLayout->addWidget(m_uniform);
    scopeLayout->addWidget(m_perCategory);
    scopeRow->addWidget(RadioGroup1);
    QGroupBox *GroupBox9 = group(QStringLiteral("GroupBox9"), QStringLiteral("页边距"));
    auto *marginLayout = new QHBoxLayout(GroupBox9);
    // The keys are leftmargin and so on, with object names edtPage_ plus the key so the Hints
    // table matches them. Decimal input is allowed because the margins are in centimetres, e.g.
    // 2.8.
    for (const auto &[key, side] : {std::pair{u"leftmargin", u"左"}, {u"topmargin", u"上"}, {u"rightmargin", u"右"},
                                    {u"bottommargin", u"下"}}) {
        const QString k = QString::fromUtf16(key);
        QLineEdit *e = edit(k, 45, QStringLiteral("edtPage_") + k);
        SetNumberInput(e, NumberKeys::Decimal);
        pairs(marginLayout, {{label(QString::fromUtf16(side)), e}});
        marginLayout->addWidget(label(QStringLiteral("cm")));
    }
    scopeRow->addWidget(GroupBox9);
    scopeRow->addStretch();
    left->addLayout(scopeRow);

    // 1. Unit names.
    QGroupBox *GroupBox3 = group(QStringLiteral("GroupBox3"), QStringLiteral("1.笔录单位名称"));
    auto *unitLayout = new QVBoxLayout(GroupBox3);
    // Both unit-name rows get the same controls, keyed by the prefixes dwmc and dwmc1.
    for (const auto &[prefix, caption] : {std::pair{u"dwmc", u"名称1："}, {u"dwmc1", u"名称2："}}) {
        const QString p = QString::fromUtf16(prefix);
        auto *row = new QHBoxLayout;
        pairs(row, {{label(QString::fromUtf16(caption)), edit(p, 180)},
                    {label(QStringLiteral("字间距：")), edit(p + QStringLiteral("_jj"), 30)}});
        placeAndFont(row, p, p + QStringLiteral("_align"), AlignEntries, QString(), sizes);
        unitLayout->addLayout(row);
    }
    left->addWidget(GroupBox3);

    // 2. Record title, with the hidden category list.
    QGroupBox *GroupBox1 = group(QStringLiteral("GroupBox1"), QStringLiteral("2.笔录名称（笔录类别）"));
    auto *titleRow = new QHBoxLayout(GroupBox1);
    pairs(titleRow, {{label(QStringLiteral("名称：")), edit(QStringLiteral("blmc"), 180)},
                     {label(QStringLiteral("字间距：")), edit(QStringLiteral("blmc_jj"), 30)}});
    placeAndFont(titleRow, QStringLiteral("blmc"), QStringLiteral("blmc_align"), AlignEntries, QString(), sizes);
    // cmbbllb is kept out of m_controls. Its text goes into values.category separately, and
    // although hidden it drives showTargetLayout and the paths in openSettingsFile.
    cmbbllb = new QComboBox(GroupBox1);
    cmbbllb->setObjectName(QStringLiteral("cmbbllb"));
    cmbbllb->setEditable(true);   // a category outside the list stays as text
    cmbbllb->setEnabled(false);
    cmbbllb->setVisible(false);
    left->addWidget(GroupBox1);

    // 3. Fixed content and its items.
    QGroupBox *GroupBox2 = group(QStringLiteral("GroupBox2"), QStringLiteral("3.笔录基本信息"));
    auto *fixedLayout = new QVBoxLayout(GroupBox2);
    auto *fixedRow = new QHBoxLayout;
    auto *Button2 = new QPushButton(QStringLiteral("高级设置"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);   // Enter in a box never opens an editor
    fixedRow->addWidget(Button2);
    pairs(fixedRow, {{label(QStringLiteral("笔录基本行间距：")), edit(QStringLiteral("gdnr_linespace"), 40)}});
    // The basic-information block offers only automatic arrangement or CustomPlace, so its
    // position boxes stay disabled unless CustomPlace is chosen.
    placeAndFont(fixedRow, QStringLiteral("gdnr"), QStringLiteral("gdnr_align"),
                 {QStringLiteral("自动编排"), CustomPlace}, QString(), sizes);
    // placeAndFont gave this list a width of 80. It is widened to 90 afterwards to fit its longer
    // entry.
    qobject_cast<QComboBox *>(m_controls.value(QStringLiteral("gdnr_align")))->setFixedWidth(90);
    fixedLayout->addLayout(fixedRow);
    // Holds the item tick boxes built by fillItems. Its size is fixed here, but fillItems may set
    // a taller fixed height.
    GroupBox6 = new QGroupBox(QStringLiteral("以下内容选中则显示，否则不显示。"), GroupBox2);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    GroupBox6->setFixedSize(ItemGroupWidth, ItemGroupHeight);
    // The boxes below the caption scroll: five rows are in sight, as many as the group
    // holds, and every further row is reached by the scroll bar (or by Tab, which brings
    // the focused box into sight).
    m_itemScroll = new QScrollArea(GroupBox6);
    m_itemScroll->setObjectName(QStringLiteral("ItemScroll"));
    m_itemScroll->setFrameShape(QFrame::NoFrame);
    m_itemScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area is not resized by the scroll area. fillItems sets its size itself, and that size is
    // what makes the rows beyond the visible ones scrollable.
    m_itemScroll->setWidgetResizable(false);
    m_itemScroll->viewport()->setAutoFillBackground(false);
    m_itemArea = new QWidget;
    m_itemArea->setObjectName(QStringLiteral("ItemArea"));
    m_itemArea->setAutoFillBackground(false);
    m_itemScroll->setWidget(m_itemArea);
    fixedLayout->addWidget(GroupBox6);
    left->addWidget(GroupBox2);

    // 4. Body.
    QGroupBox *GroupBox4 = group(QStringLiteral("GroupBox4"), QStringLiteral("4.笔录问话内容"));
    auto *bodyRow = new QHBoxLayout(GroupBox4);
    // The signature place is connected to activated, which fires only on a user's choice. Filling
    // the form never zeroes the footer tops.
    QComboBox *signaturePlace = list(QStringLiteral("thnr_qm_wz"),
                                     {QStringLiteral("不显示"), QStringLiteral("内容尾部"), QStringLiteral("每页尾部"),
                                      QStringLiteral("末页尾部")},
                                     90);
    auto *Button5 = new QPushButton(QStringLiteral("设置"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setAutoDefault(false);
    pairs(bodyRow,
          {{label(QStringLiteral("样式：")),
            list(QStringLiteral("thnr_gs"), {QStringLiteral("带虚线"), QStringLiteral("带实线"), QStringLiteral("空白")}, 80)},
           {label(QStringLiteral("缩进：")),
            list(QStringLiteral("thnr_sj"),
                 {QStringLiteral("无"), QStringLiteral("悬挂缩进"), QStringLiteral("首行缩进"), QString()}, 90)},
           {label(QStringLiteral("签名位置：")), signaturePlace},
           {nullptr, Button5},
           {label(QStringLiteral("字体：")), list(QStringLiteral("thnr_font"), fonts, 90)},
           {label(QStringLiteral("大小：")),
            list(QStringLiteral("thnr_size"), {QStringLiteral("四号"), QStringLiteral("小三"), QStringLiteral("三号")}, 60)},
           {nullptr, tick(QStringLiteral("thnr_bold"), QStringLiteral("加粗"))}});
    bodyRow->addStretch();
    left->addWidget(GroupBox4);

    // 5. Footer signature.
    QGroupBox *GroupBox5 = group(QStringLiteral("GroupBox5"), QStringLiteral("5.笔录页脚签名"));
    auto *footerRow = new QHBoxLayout(GroupBox5);
    pairs(footerRow, {{label(QStringLiteral("签名：")), edit(QStringLiteral("footer_blqmmc"), 200)}});
    placeAndFont(footerRow, QStringLiteral("footer_blqm"), QStringLiteral("footer_blqm_align"), AlignEntries, QString(), sizes);
    left->addWidget(GroupBox5);

    // 6. Page numbers.
    QGroupBox *GroupBox8 = group(QStringLiteral("GroupBox8"), QStringLiteral("6.笔录页脚页码"));
    auto *pageRow = new QHBoxLayout(GroupBox8);
    pairs(pageRow, {{label(QStringLiteral("样式：")), list(QStringLiteral("footer_ym_gs"), PageNumberStyles(), 200)}});
    // The stored key stays footer_ym_wz while the object name is cmbfooter_ym_align. The
    // applyAlignment link depends on AlignedPositions naming this key.
    placeAndFont(pageRow, QStringLiteral("footer_ym"), QStringLiteral("footer_ym_wz"),
                 {QStringLiteral("右下角"), QStringLiteral("右上角"), CustomPlace}, QStringLiteral("cmbfooter_ym_align"), sizes);
    left->addWidget(GroupBox8);

    // 7. Header.
    QGroupBox *GroupBox10 = group(QStringLiteral("GroupBox10"),
                                  QStringLiteral("7.笔录页眉文字（例如可以在页面显示‘续页’文字，首页不显示,其他页面显示）"));
    auto *headerRow = new QHBoxLayout(GroupBox10);
    pairs(headerRow, {{label(QStringLiteral("文字：")), edit(QStringLiteral("header"), 200)}});
    placeAndFont(headerRow, QStringLiteral("header"), QStringLiteral("header_align"), AlignEntries, QString(), sizes);
    // Inserting at count()-1 places the first-page tick before the stretch that placeAndFont added
    // last.
    headerRow->insertWidget(headerRow->count() - 1,
                            tick(QStringLiteral("header_syxs"), QStringLiteral("首页显示"), QStringLiteral("chkHeader_syxs")));
    left->addWidget(GroupBox10);

    // The interview count: stored with the per-category layout, never shown.
    QGroupBox *GroupBox7 = group(QStringLiteral("GroupBox7"), QStringLiteral("3.谈话次数"));
    auto *countRow = new QHBoxLayout(GroupBox7);
    pairs(countRow, {{label(QStringLiteral("样式：")),
                      list(QStringLiteral("thcs_style"),
                           {QStringLiteral("不显示"), QStringLiteral("阿拉伯数字[1]"), QStringLiteral("中文数字[一]")}, 100)},
                     {label(QStringLiteral("字间距：")), edit(QStringLiteral("thcs_jj"), 30)}});
    placeAndFont(countRow, QStringLiteral("thcs"), QStringLiteral("thcs_align"), AlignEntries, QString(), sizes);
    // The group is built and registered so its keys are filled and saved, but it is never shown.
    GroupBox7->setVisible(false);
    left->addWidget(GroupBox7);
    left->addStretch();

    // The example page.
    auto *PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *scroll = new QScrollArea(PageControl1);
    auto *picture = new QLabel(scroll);
    picture->setPixmap(examplePage());
    scroll->setWidget(picture);
    scroll->setMinimumHeight(100);   // the page scrolls; it never makes the form taller
    PageControl1->addTab(scroll, QStringLiteral("效果示例"));
    // The Ignored vertical policy keeps the example tab from deciding the window's height.
    PageControl1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    constexpr int RightWidth = 300;
    for (QWidget *w : {static_cast<QWidget *>(notes), static_cast<QWidget *>(PageControl1)}) {
        w->setFixedWidth(RightWidth);
        right->addWidget(w);
    }
    // A wrapped label's height depends on its width, which the window's minimum size
    // does not see: the notes get theirs, so no group below them is squeezed.
    notes->setMinimumHeight(notes->heightForWidth(RightWidth));
    // Index 1 is PageControl1, which takes whatever height the notes leave.
    right->setStretch(1, 1);
    columns->addLayout(right);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *Button1 = button("Button1", QStringLiteral("恢复默认设置(&R)"));
    // Button7 and Button2 both open the item file; Button6 and Button5 both open the signature
    // file.
    QPushButton *Button7 = button("Button7", QStringLiteral("笔录规定内容高级设置"));
    QPushButton *Button6 = button("Button6", QStringLiteral("笔录内容签名设置"));
    QPushButton *Button3 = button("Button3", QStringLiteral("浏览导出WORD文件模版"));
    QPushButton *Button4 = button("Button4", QStringLiteral("浏览样式设置文件"));
    buttons->addStretch();
    QPushButton *btnSave = button("btnSave", QStringLiteral("保存(&S)"));
    QPushButton *btnCancel = button("btnCancel", QStringLiteral("退出(&Q)"));
    outer->addLayout(buttons);

    // Number boxes, hints.
    for (const QString &key : DigitKeys())
        SetNumberInput(qobject_cast<QLineEdit *>(m_controls.value(key)), NumberKeys::Digits);
    for (const QString &key : PositionKeys()) {
        // Only the left and top boxes get PositionHint. The loop below then replaces it for any
        // name in Hints.
        if (key.endsWith(QLatin1String("_left")) || key.endsWith(QLatin1String("_top")))
            m_controls.value(key)->setToolTip(QString::fromUtf16(PositionHint));
    }
    // Children are looked up by object name. A name that no child has is skipped.
    for (const auto &[name, hint] : Hints) {
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setToolTip(QString::fromUtf16(hint));
    }

    // Group captions in bold, their contents in the form's face.
    QFont bold = font();
    bold.setBold(true);
    // Qt passes a widget's font on to its children, so a bold group would make its contents bold.
    // Each non-group child is reset to the form's font. Nested groups such as GroupBox6 keep their
    // bold captions through this outer loop.
    for (QGroupBox *g : findChildren<QGroupBox *>()) {
        g->setFont(bold);
        for (QWidget *w : g->findChildren<QWidget *>()) {
            if (!qobject_cast<QGroupBox *>(w))
                w->setFont(font());
        }
        if (auto *box = g->layout())
            box->setContentsMargins(6, 2, 6, 2);
    }

    connect(btnSave, &QPushButton::clicked, this, &PrintSettingsForm::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &PrintSettingsForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &PrintSettingsForm::Button2Click);
    connect(Button7, &QPushButton::clicked, this, &PrintSettingsForm::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &PrintSettingsForm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &PrintSettingsForm::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &PrintSettingsForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &PrintSettingsForm::Button4Click);
    // currentTextChanged also fires on changes made by code. fillControls selecting an alignment
    // therefore re-runs applyAlignment for that prefix.
    for (const AlignedPosition &pair : AlignedPositions()) {
        auto *alignList = qobject_cast<QComboBox *>(m_controls.value(pair.alignKey));
        connect(alignList, &QComboBox::currentTextChanged, this, [this, prefix = pair.prefix] { applyAlignment(prefix); });
    }
    connect(signaturePlace, &QComboBox::activated, this, &PrintSettingsForm::signaturePlaceChanged);
}

// Margins are written through FormatMargin and the member pointer of each key. Other keys are
// written by control type: text, list entry, or ticked only for "1". footer_ym_gs stores a value
// that PageNumberStyleText turns into its list text. A key with no control sets nothing.
void PrintSettingsForm::fillControls()
{
    const PrintLayout &l = m_layout;
    for (const MarginKey &k : marginKeys())
        qobject_cast<QLineEdit *>(m_controls.value(k.key))->setText(FormatMargin(l.*k.member));
    for (const LayoutKey &k : layoutKeys()) {
        QWidget *w = m_controls.value(k.key);
        const QString &value = l.*k.member;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(value);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            selectEntry(c, k.key == u"footer_ym_gs" ? PageNumberStyleText(value) : value);
        else if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(value == u"1");
    }
}

// ShownLayoutSuffix maps the scope and category to the file family a save would use. Returning on
// an equal suffix keeps edits made while the category text changes within one family.
void PrintSettingsForm::showTargetLayout()
{
    const QString suffix = ShownLayoutSuffix(scope(), cmbbllb->currentText());
    // The same files: what the officer changed stays.
    if (suffix == m_shownSuffix)
        return;
    m_shownSuffix = suffix;
    // Changing families drops a previous restore, so a later save carries the opened layout's
    // computed values again.
    m_restored = false;
    if (suffix == m_openedSuffix) {
        m_layout = m_openedLayout;
        m_itemLines = m_openedItems;
    } else {
        // The layout starts from the opened one, so any field ReadLayoutFile does not set keeps
        // its opened value.
        m_layout = m_openedLayout;
        ReadLayoutFile(suffix, m_layout);
        m_itemLines = ReadItemLines(suffix);
    }
    fillControls();
    fillItems(m_itemLines);
    for (const AlignedPosition &pair : AlignedPositions())
        applyAlignment(pair.prefix);
}

// The boxes are rebuilt on every call. Each width is the caption measured in 10-point 宋体 plus 30
// pixels for the box itself.
void PrintSettingsForm::fillItems(const QStringList &items)
{
    // The old boxes are deleted, and the list is cleared so no deleted pointer is ticked or read
    // later.
    qDeleteAll(m_itemBoxes);
    m_itemBoxes.clear();
    QFont measuring(fontFamilyForName(QStringLiteral("宋体")));
    measuring.setPointSize(10);
    const QFontMetrics metrics(measuring);
    QFont face(fontFamilyForName(QStringLiteral("宋体")));
    face.setPixelSize(13);
    face.setBold(false);
    QList<int> widths;
    for (const QString &value : items)
        widths.append(metrics.horizontalAdvance(ItemBoxCaption(value)) + 30);
    constexpr int BoxHeight = 17;
    // The boxes scroll below the caption, where the first row stands 4 pixels down; the
    // group is as tall as five rows need below a caption of this style's height.
    const QMargins frame = GroupBox6->contentsMargins();
    // Five rows need the first at 4, four gaps of 25, one box of 17 and 4 below, i.e. 125, plus
    // the frame margins. With margins of 18 and 4 that gives 147, so the group grows from 141 to
    // 147.
    GroupBox6->setFixedHeight(std::max(ItemGroupHeight, frame.top() + 4 + 4 * 25 + BoxHeight + 4 + frame.bottom()));
    const QRect area = GroupBox6->contentsRect();
    m_itemScroll->setGeometry(area);
    // ItemBoxPositions places the first row at FirstItemRow (20). Subtracting origin moves it to
    // y=4 inside the scrolled area.
    const QPoint origin(area.left(), FirstItemRow - 4);
    QList<QPoint> positions = ItemBoxPositions(widths, ItemGroupWidth);
    // The bottom of the last row inside the area. Rows at 20 through 120 give 120 - 16 + 17 = 121.
    auto bottomOf = [&] { return positions.isEmpty() ? 0 : positions.constLast().y() - origin.y() + BoxHeight; };
    int bar = 0;
    // When rows overflow, they are laid out again in a width reduced by the scroll bar, so no box
    // sits under it. The area's height then comes from the new last row.
    if (bottomOf() > area.height()) {
        // Rows below the fifth: the scroll bar takes its width from the rows.
        bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        positions = ItemBoxPositions(widths, ItemGroupWidth - bar);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *box = new QCheckBox(ItemBoxCaption(items[i]), m_itemArea);
        // Boxes are named chkuuu plus their index, in the same order as items and as the ticks a
        // save collects.
        box->setObjectName(QStringLiteral("chkuuu") + QString::number(i));
        box->setFont(face);
        box->setChecked(ItemBoxTicked(items[i]));
        box->setGeometry(QRect(positions[i] - origin, QSize(widths[i], BoxHeight)));
        box->show();
        m_itemBoxes.append(box);
    }
    // The area is as wide as the view minus any bar, and at least as tall as the view. Otherwise
    // it is 4 below the last row, and that extra height is what scrolls.
    m_itemArea->resize(area.width() - bar, std::max(area.height(), bottomOf() + 4));
}

// Only the pair whose prefix matches is touched. Example: choosing 居中 for blmc disables blmc_left
// and blmc_top; choosing CustomPlace enables them again.
void PrintSettingsForm::applyAlignment(const QString &prefix)
{
    for (const AlignedPosition &pair : AlignedPositions()) {
        if (prefix != pair.prefix)
            continue;
        const bool custom = controlText(m_controls.value(pair.alignKey)) == CustomPlace;
        for (const QString &edge : {QStringLiteral("_left"), QStringLiteral("_top")}) {
            QWidget *position = m_controls.value(prefix + edge);
            custom ? EnableEditControl(position) : DisableEditControl(position);
        }
    }
}

// Any user-chosen signature place other than 每页尾部 sets both footer tops to "0", in the boxes and
// in m_layout alike.
void PrintSettingsForm::signaturePlaceChanged()
{
    if (controlText(m_controls.value(QStringLiteral("thnr_qm_wz"))) == u"每页尾部")
        return;
    for (const QString &key : {QStringLiteral("footer_blqm_top"), QStringLiteral("footer_ym_top")})
        qobject_cast<QLineEdit *>(m_controls.value(key))->setText(QStringLiteral("0"));
    m_layout.footer_blqm_top = QStringLiteral("0");
    m_layout.footer_ym_top = QStringLiteral("0");
}

LayoutScope PrintSettingsForm::scope() const
{
    return m_perCategory->isChecked() ? LayoutScope::PerCategory : LayoutScope::Uniform;
}

// Every registered control's text is saved under its key, together with the category, the item
// lines and one tick per item box in box order.
void PrintSettingsForm::btnSaveClick()
{
    PrintSettingsValues values;
    values.scope = scope();
    values.category = cmbbllb->currentText();
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        values.texts.insert(it.key(), controlText(it.value()));
    values.items = m_itemLines;
    // The layout the form opened with carries what the preview's composition computed;
    // after a restore the form shows the defaults instead.
    if (!m_restored) {
        for (const LayoutKey &k : layoutKeys()) {
            if (ComputedKeys().contains(k.key))
                values.computed.insert(k.key, m_openedLayout.*k.member);
        }
    }
    for (const QCheckBox *box : std::as_const(m_itemBoxes))
        values.ticks.append(box->isChecked());

    // SavePrintSettings either returns a refusal naming a key and a message, or throws Error; both
    // are handled after the position boxes are updated.
    std::optional<SaveRefusal> refusal;
    QString failure;
    try {
        refusal = SavePrintSettings(values, m_layout, Session().UserParams);
    } catch (const Error &e) {
        failure = e.message();
    }
    // Empty positions show the "0" they were saved as.
    for (const QString &key : PositionKeys()) {
        auto *e = qobject_cast<QLineEdit *>(m_controls.value(key));
        if (e->text() != values.texts.value(key))
            e->setText(values.texts.value(key));
    }
    if (!failure.isEmpty()) {
        showError(failure, this);
        return;
    }
    if (refusal) {
        showError(refusal->message, this);
        // The refused key's control takes the focus. A key with no control in m_controls gives
        // null, and the focus stays where it is.
        if (QWidget *w = m_controls.value(refusal->key))
            w->setFocus();
        return;
    }
    // Reached only when nothing failed or was refused; the layout as saved becomes the session's
    // before the dialog closes.
    Session().PrintLayout = m_layout;
    accept();
}

void PrintSettingsForm::Button1Click()
{
    // The category names come from the hidden list, so the restore covers the same categories
    // offered when the form opened.
    QStringList categories;
    for (int i = 0; i < cmbbllb->count(); ++i)
        categories.append(cmbbllb->itemText(i));
    const std::optional<RestoredDefaults> restored = RestorePrintDefaults(categories, m_layout);
    // No result means the defaults file was not found. The message is shown and the form keeps its
    // current values.
    if (!restored) {
        showError(QStringLiteral("打印参数设置文件不存在，程序退出！"), this);
        return;
    }
    m_layout = restored->layout;
    // Marks the form as restored, so a save stores the defaults rather than the opened layout's
    // computed values.
    m_restored = true;
    fillControls();
    // After fillControls the name box gets the category lb in place of the blmc just filled.
    qobject_cast<QLineEdit *>(m_controls.value(QStringLiteral("blmc")))->setText(m_layout.lb);
    m_itemLines = restored->items;
    fillItems(m_itemLines);
    for (const AlignedPosition &pair : AlignedPositions())
        applyAlignment(pair.prefix);
    // Refusals from the restore are shown one per line, after the form already shows the defaults.
    if (!restored->refusals.isEmpty())
        showError(restored->refusals.join(u'\n'), this);
}

// items chooses the item file, otherwise the signature file, for the current scope and category. A
// path error, a missing file or an editor that fails to open each ends in a message.
void PrintSettingsForm::openSettingsFile(bool items)
{
    QString path;
    try {
        // The file may exist only after a save, which is what the missing-file message asks the
        // officer to do first.
        path = items ? SettingsItemFile(scope(), cmbbllb->currentText())
                     : SettingsSignatureFile(scope(), cmbbllb->currentText());
    } catch (const Error &e) {
        showError(e.message(), this);
        return;
    }
    if (!QFileInfo::exists(path)) {
        showError(QStringLiteral("文件不存在，请先点击'保存'按钮保存设置后再尝试！"), this);
        return;
    }
    if (!OpenInTextEditor(path))
        showError(QStringLiteral("无法打开文件“%1”").arg(path), this);
}

void PrintSettingsForm::Button2Click()
{
    openSettingsFile(true);
}

void PrintSettingsForm::Button5Click()
{
    openSettingsFile(false);
}

// Opens the user folder of export templates with the desktop's handler.
void PrintSettingsForm::Button3Click()
{
    desktopOpener().openFile(UserFolderPath(QStringLiteral("导出模板")));
}

// Opens the user's sys folder, where the layout setting files are kept.
void PrintSettingsForm::Button4Click()
{
    desktopOpener().openFile(UserFolderPath(QStringLiteral("sys")));
}

} // namespace bilu
