/*
 * Builds and runs one record editor window: the form panel on the left, the conversation editor
 * with its tool bar and button bar in the middle, and the template panel on the right. Values that
 * every editor of the same kind and edition shares live in the EditorShared that shared() returns:
 * the record number being edited, the bound person number, the cipher state and the open mode. The
 * constructor builds the widgets and then runs FormCreate, which fills the lists, loads the
 * selected record or starts a new one, and applies the display switches. SaveRecord checks the
 * required fields and the ID number, then hands a snapshot of the form and the text to
 * RecordStore. Printing and recording save first with mode "1" and go on only when that save
 * returns "1". An application-wide event filter handles the 朗读》 press, closes the answer popup,
 * and handles Enter and Esc, while closeEvent asks its question and clears the shared values.
 */
#include "records/editors/recordeditorwindow.h"

#include "records/editors/answerpopup.h"
#include "records/editors/contentcipher.h"
#include "records/editors/contenthighlighter.h"
#include "records/editors/conversationcommands.h"
#include "records/editors/conversationedit.h"
#include "records/editors/personregister.h"
#include "records/editors/readaloud.h"
#include "records/editors/recordform.h"
#include "records/editors/recordstore.h"
#include "records/editors/templatepanel.h"

#include "admin/userpicker.h"
#include "core/clock.h"
#include "core/fontnames.h"
#include "core/inifile.h"
#include "core/textutils.h"
#include "platform/db/sql.h"
#include "print/fontsize.h"
#include "print/previewprofile.h"
#include "print/ui/previewwindow.h"
#include "recording/recordingwindows.h"
#include "services/dictionaryitems.h"
#include "services/edition.h"
#include "services/idcardcheck.h"
#include "services/listmemory.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/writers.h"
#include "widgets/combohelpers.h"
#include "widgets/programend.h"
#include "widgets/screenregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace bilu {

namespace {

// closeEvent asks the second question instead of the first while deciphered content is still
// unsaved.
const QString CloseQuestion = QStringLiteral("您确定要退出吗？退出前请确认是否保存数据！");
const QString DecipheredCloseQuestion = QStringLiteral("您确定要退出吗？解密后的内容尚未保存，退出后该笔录仍为加密内容！");

// InfoPanelWidth is the form panel's narrowest width. StripWidth is both a strip's width and the
// template panel's width when it is folded. Panel9Click picks between the two template widths by
// screen height.
constexpr int InfoPanelWidth = 337;
constexpr int StripWidth = 10;
constexpr int TemplatePanelWidth = 251;
constexpr int TallTemplatePanelWidth = 287;

// A thin flat button that folds or unfolds a panel. With NoFocus, clicking it leaves keyboard
// focus where it was.
QPushButton *strip(const QString &name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFlat(true);
    button->setFixedWidth(StripWidth);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton *barButton(const QString &name, const QString &caption, QWidget *parent, bool enabled)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setEnabled(enabled);
    return button;
}

// The clock switch's symbol: an hourglass.
QIcon hourglass()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(5, 3, 19, 3);
    painter.drawLine(5, 21, 19, 21);
    painter.setBrush(QColor(0xC0, 0x90, 0x40));
    painter.drawPolygon(QPolygon({QPoint(7, 4), QPoint(17, 4), QPoint(12, 12), QPoint(17, 20), QPoint(7, 20), QPoint(12, 12)}));
    return QIcon(picture);
}

// Counts both the main Return key and the keypad's Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The order matters here. shared().window is set before anything else, the widgets are built
// before FormCreate uses them, and the application-wide filter makes presses and keys on any
// widget pass through eventFilter.
RecordEditorWindow::RecordEditorWindow(const KindDescription &kind, EditionKind edition, QWidget *parent)
    : TSkinFormmin(parent), m_kind(kind), m_edition(edition)
{
    // The window is deleted once a close is accepted; the destructor then removes the event filter
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setObjectName(kind.editorName(edition));
    setWindowTitle(kind.caption);
    shared().window = this;
    // Ending the program asks this window's own close question first.
    CloseAtProgramEnd(this, ClosingTurn::Asks);
    buildWindow();
    qApp->installEventFilter(this);
    FormCreate();
}

RecordEditorWindow::~RecordEditorWindow()
{
    qApp->removeEventFilter(this);
    // FormDestroy: the highlighter goes with the editor.
    if (m_highlighter)
        m_highlighter->setDocument(nullptr);
}

EditorShared &RecordEditorWindow::shared() const
{
    // Keyed by kind and edition, so every editor of the same kind and edition reads and writes the
    // same values.
    return EditorRegistry::shared(m_kind, m_edition);
}

// ----- Layout ----------------------------------------------------------------------------

void RecordEditorWindow::buildWindow()
{
    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(0);

    m_infoPanel = new QWidget(this);
    m_infoPanel->setObjectName(QStringLiteral("Panel4"));
    auto *infoLayout = new QVBoxLayout(m_infoPanel);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(m_infoPanel);
    scroll->setWidgetResizable(true);
    m_form = new RecordForm(m_kind, m_edition, scroll);
    scroll->setWidget(m_form);
    infoLayout->addWidget(scroll);
    outer->addWidget(m_infoPanel);
    // The panel keeps its designed width unless the rows need more with the desktop's
    // fonts (the times with their captions): every ">" shows without scrolling sideways,
    // beside the vertical scroll bar of a form taller than the screen.
    m_form->ensurePolished();
    // The width is the form's minimum width, plus both frame edges, plus a vertical scroll bar.
    // For example, a hint of 320 with a frame of 1 and a scroll bar of 17 gives 339, which is
    // wider than 337 and so is used.
    const int rows = m_form->minimumSizeHint().width() + 2 * scroll->frameWidth()
                     + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll->verticalScrollBar());
    m_infoPanel->setFixedWidth(std::max(InfoPanelWidth, rows));

    // The strip shows "<" while the panel is open; Panel5Click flips both the panel and the text.
    m_infoStrip = strip(QStringLiteral("Panel5"), QStringLiteral("<"), m_kind.infoPanelHint, this);
    connect(m_infoStrip, &QPushButton::clicked, this, &RecordEditorWindow::Panel5Click);
    outer->addWidget(m_infoStrip);

    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("Panel6"));
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    m_editor = new ConversationEdit(centre);
    // The editor keeps its turn state in the shared LastLinePrefix, which startNewRecord clears.
    m_editor->setTurnState(&shared().LastLinePrefix);
    centreLayout->addWidget(buildToolBar());
    centreLayout->addWidget(m_editor, 1);
    centreLayout->addWidget(buildButtonBar());
    outer->addWidget(centre, 1);
    // Every key released in the conversation closes the answer popup.
    connect(m_editor, &ConversationEdit::keyReleased, this, &RecordEditorWindow::CloseAnswerPopup);

    outer->addWidget(buildTemplatePanel());

    // The key actions work wherever the focus is in the window.
    const auto addKey = [this](const QString &name, Qt::Key key, auto slot) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    addKey(QStringLiteral("Action1"), Qt::Key_F2, [this] { startTurn(AnswerLabel); });
    addKey(QStringLiteral("Action2"), Qt::Key_F1, [this] { startTurn(QuestionLabel); });
    addKey(QStringLiteral("Action3"), Qt::Key_F5, [this] { toggleFullWidth(); });

    // A non-empty ID number looks the person up in the register. An emptied one only drops the
    // bound person number, which PersonRegister::personOf falls back on when no row has the
    // record's ID number.
    connect(m_form, &RecordForm::idNumberEdited, this, [this](const QString &text) {
        if (!text.trimmed().isEmpty())
            LoadPersonByIdNumber(text.trimmed());
        else
            shared().PersonRYBH.clear();
    });
    connect(m_form, &RecordForm::birthDateEdited, this, &RecordEditorWindow::birthDateEdited);
    connect(m_form, &RecordForm::officerNameEdited, this, &RecordEditorWindow::lookUpOfficerByName);
    connect(m_form, &RecordForm::officerNumberChanged, this, &RecordEditorWindow::lookUpOfficerByNumber);
    // An officer's ">" opens the user picker, a register fill's ">" its picker and the ">"
    // beside the person's name the person picker.
    const QString personName = personNameObjectName();
    const QString personPicker = pickerScreen(QStringLiteral("TfrmRYCXS"));
    // Each field's button for this edition gets exactly one role, tried in order: officer picker,
    // register fill, then person picker. A button with no role ends up disabled.
    for (const FieldDescription *f : m_kind.fields()) {
        const QString buttonName = f->button[m_edition];
        auto *button = qobject_cast<QAbstractButton *>(m_form->button(buttonName));
        if (!button)
            continue;
        // A name field counts as an officer's only when the officer also has a number field to
        // write the pick into.
        const auto officer = std::find_if(m_kind.officers.begin(), m_kind.officers.end(), [f](const OfficerDescription &o) {
            return o.nameObjectName == f->objectName && !o.numberObjectName.isEmpty();
        });
        if (officer != m_kind.officers.end()) {
            connect(button, &QAbstractButton::clicked, this, [this, number = officer->numberObjectName] {
                // The chosen numbers without brackets; none chosen empties the number. The
                // officer is looked up again also when the same one was chosen.
                QString numbers = PickUsers(this);
                // Only the brackets go, so a pick of "[001]" becomes "001"; an empty pick empties
                // the number field.
                numbers.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
                const bool unchanged = m_form->text(number) == numbers;
                m_form->setText(number, numbers);
                if (unchanged)
                    lookUpOfficerByNumber(number);
            });
            continue;
        }
        const auto fill = std::find_if(m_kind.registerFills.begin(), m_kind.registerFills.end(),
                                       [&](const RegisterFill &r) { return r.button == buttonName; });
        if (fill != m_kind.registerFills.end()) {
            const QString picker = pickerScreen(fill->picker);
            // The button works only when its picker screen is registered for this edition.
            button->setEnabled(IsScreenRegistered(picker));
            // The slot keeps a pointer to the fill entry of the kind's description and uses it on
            // every click.
            connect(button, &QAbstractButton::clicked, this, [this, picker, fill = &*fill] {
                // An empty key means nothing was picked, and the form is left as it was.
                const QString key = PickWithScreen(picker, fill->resultProperty.toLatin1().constData());
                if (!key.isEmpty())
                    fillFromRegister(*fill, key);
            });
            continue;
        }
        // The person picker is offered only on the field mapped to the register's name column, and
        // only when that picker screen is registered.
        const bool picksPerson = !personName.isEmpty() && f->objectName == personName && IsScreenRegistered(personPicker);
        button->setEnabled(picksPerson);
        if (picksPerson) {
            connect(button, &QAbstractButton::clicked, this, [this, personPicker] {
                CloseAnswerPopup();
                const QString number = PickWithScreen(personPicker, "SelectedRYBH");
                if (!number.isEmpty())
                    LoadPersonByNumber(number);
            });
        }
    }
}

QString RecordEditorWindow::pickerScreen(const QString &networkScreen) const
{
    // Standalone screens carry the suffix "_bd": "TfrmRYCXS" becomes "TfrmRYCXS_bd".
    return m_edition == EditionKind::Network ? networkScreen : networkScreen + QStringLiteral("_bd");
}

QString RecordEditorWindow::personNameObjectName() const
{
    if (!m_kind.hasPerson)
        return QString();
    // The first person column mapped to register column thdx_xm, compared ignoring case, gives the
    // field. There is no name field without a person block, without such a column, or without a
    // form field for it.
    for (const PersonBlockDescription::Column &c : m_kind.person.columns) {
        if (c.registerColumn.compare(QLatin1String("thdx_xm"), Qt::CaseInsensitive) == 0) {
            const FieldDescription *field = m_kind.fieldForColumn(c.recordColumn);
            return field ? field->objectName : QString();
        }
    }
    return QString();
}

QWidget *RecordEditorWindow::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("StandardToolBar"));
    // The text's commands, with their keys; the bar shows some of them.
    m_commands = new ConversationCommands(m_editor, [this] { m_colours->click(); }, this);
    // Commands are looked up by their exact menu caption. The bar shows the same action, so its
    // key and its bar button do one thing.
    const auto command = [this, bar](const char *caption, const QString &shown) {
        QAction *action = m_commands->action(QString::fromUtf8(caption));
        action->setIconText(shown);
        bar->addAction(action);
    };
    command("删除(&D)", QStringLiteral("删除"));
    bar->addSeparator();
    command("剪切并附加", QStringLiteral("剪切并附加"));
    // Copy and paste go straight to the editor, outside the command set.
    bar->addAction(QStringLiteral("复制"), m_editor, &QPlainTextEdit::copy);
    bar->addAction(QStringLiteral("粘贴"), m_editor, &QPlainTextEdit::paste);
    command("撒消(&U)", QStringLiteral("撤消"));
    command("重做(&R)", QStringLiteral("重做"));
    bar->addSeparator();

    auto *find = new QToolButton(bar);
    find->setText(QStringLiteral("查找"));
    find->setPopupMode(QToolButton::InstantPopup);
    auto *findMenu = new QMenu(find);
    for (const char *caption : {"查找(&F)...", "查找下一个", "替换(&R)..."})
        findMenu->addAction(m_commands->action(QString::fromUtf8(caption)));
    find->setMenu(findMenu);
    bar->addWidget(find);

    m_fontName = new QComboBox(bar);
    m_fontName->setObjectName(QStringLiteral("FontName"));
    m_fontName->setToolTip(QStringLiteral("Font Name|Select font name"));
    bar->addWidget(m_fontName);
    m_fontSize = new QComboBox(bar);
    m_fontSize->setObjectName(QStringLiteral("cmbfontsize"));
    // FormCreate picks the user's size by its index in this same name list.
    m_fontSize->addItems(TypeSizeNames());
    bar->addWidget(m_fontSize);
    m_colours = new QCheckBox(QStringLiteral("颜色区分"), bar);
    m_colours->setObjectName(QStringLiteral("chkYS"));
    bar->addWidget(m_colours);
    m_dividers = new QCheckBox(QStringLiteral("下划线"), bar);
    m_dividers->setObjectName(QStringLiteral("chkXHX"));
    bar->addWidget(m_dividers);

    auto *clock = new QWidget(bar);
    clock->setObjectName(QStringLiteral("clock"));
    auto *clockLayout = new QHBoxLayout(clock);
    clockLayout->setContentsMargins(8, 0, 0, 0);
    clockLayout->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("谈话时长：  "), clock);
    title->setStyleSheet(QStringLiteral("color: red;"));
    m_hoursLabel = new QLabel(QStringLiteral("0"), clock);
    m_hoursLabel->setObjectName(QStringLiteral("lblXS"));
    m_minutesLabel = new QLabel(QStringLiteral("0"), clock);
    m_minutesLabel->setObjectName(QStringLiteral("lblFZ"));
    m_secondsLabel = new QLabel(QStringLiteral("0"), clock);
    m_secondsLabel->setObjectName(QStringLiteral("lblM"));
    m_clockSwitch = new QToolButton(clock);
    m_clockSwitch->setObjectName(QStringLiteral("lblsz"));
    m_clockSwitch->setIcon(hourglass());
    m_clockSwitch->setIconSize(QSize(24, 24));
    m_clockSwitch->setAutoRaise(true);
    m_clockSwitch->setToolTip(QStringLiteral("点击开始计时"));
    clockLayout->addWidget(title);
    clockLayout->addWidget(m_hoursLabel);
    clockLayout->addWidget(new QLabel(QStringLiteral(" 小时"), clock));
    clockLayout->addWidget(m_minutesLabel);
    clockLayout->addWidget(new QLabel(QStringLiteral(" 分"), clock));
    clockLayout->addWidget(m_secondsLabel);
    clockLayout->addWidget(new QLabel(QStringLiteral("秒"), clock));
    clockLayout->addWidget(m_clockSwitch);
    // The clock is shown only for kinds that have one; its timer ticks once a second only while
    // the switch has it running.
    bar->addWidget(clock)->setVisible(m_kind.showClock);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &RecordEditorWindow::Timer1Timer);
    connect(m_clockSwitch, &QToolButton::clicked, this, &RecordEditorWindow::lblszClick);

    // Any tool bar action closes the answer popup.
    connect(bar, &QToolBar::actionTriggered, this, &RecordEditorWindow::CloseAnswerPopup);
    return bar;
}

QWidget *RecordEditorWindow::buildButtonBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel3"));
    bar->setFixedHeight(58);
    auto *layout = new QHBoxLayout(bar);
    // The menu opens on the press of a mouse button, as the pointer's menu.
    m_playButton = barButton(QStringLiteral("btn_play"), QStringLiteral("朗读》"), bar, true);
    m_playButton->setAutoDefault(false);
    layout->addWidget(m_playButton);
    // The base rate lives in the shared values, so it outlives this editor, and ReadAloud writes
    // it on every button press.
    m_readAloud = new ReadAloud(m_editor, &shared().ReadingBaseRate, [this] { CloseAnswerPopup(); }, this);
    // The law window: one per edition, shared by every editor and owned by none.
    const QString lawWindow = m_edition == EditionKind::Network ? QStringLiteral("TfrmFLCXVS") : QStringLiteral("TfrmFLCXVS_bd");
    QPushButton *laws = barButton(QStringLiteral("btnfgcx"), QStringLiteral("法规查询"), bar, IsScreenRegistered(lawWindow));
    laws->setAutoDefault(false);
    layout->addWidget(laws);
    connect(laws, &QPushButton::clicked, this, [this, lawWindow] {
        CloseAnswerPopup();
        // One slot per edition, with 0 for network and 1 for standalone. QPointer clears itself
        // when that window is destroyed.
        static QPointer<QWidget> windows[2];
        ShowScreenWindow(windows[m_edition == EditionKind::Network ? 0 : 1], lawWindow);
    });
    QPushButton *camera = barButton(QStringLiteral("btncamcer"), QStringLiteral("录像拍照"), bar, m_kind.recording != nullptr);
    camera->setAutoDefault(false);
    layout->addWidget(camera);
    connect(camera, &QPushButton::clicked, this, &RecordEditorWindow::btncamcerClick);
    m_encipherButton = barButton(QStringLiteral("FlatButton7"), QStringLiteral("加密"), bar, true);
    m_encipherButton->setAutoDefault(false);
    layout->addWidget(m_encipherButton);
    layout->addStretch(1);
    // Printing is offered only for kinds with a preview layout.
    QPushButton *print = barButton(QStringLiteral("btnPrint"), QStringLiteral("打印笔录(&P)"), bar, m_kind.preview != nullptr);
    print->setAutoDefault(false);
    layout->addWidget(print);
    connect(print, &QPushButton::clicked, this, &RecordEditorWindow::btnPrintClick);
    QPushButton *save = barButton(QStringLiteral("FlatButton9"), QStringLiteral("保存笔录(&S)"), bar, true);
    save->setAutoDefault(false);
    layout->addWidget(save);
    connect(save, &QPushButton::clicked, this, [this] {
        CloseAnswerPopup();
        // Mode "0" is the officer's own save: it shows the success message, and it is the only
        // mode that stores deciphered content.
        SaveRecord(QStringLiteral("0"));
    });
    // The hidden state button still gets its caption from showCipherState; it and the visible 加密
    // button both run btnjmClick.
    m_stateButton = barButton(QStringLiteral("btnjm"), QStringLiteral("加密"), bar, true);
    m_stateButton->hide();
    for (QPushButton *button : {m_encipherButton, m_stateButton})
        connect(button, &QPushButton::clicked, this, &RecordEditorWindow::btnjmClick);
    return bar;
}

QWidget *RecordEditorWindow::buildTemplatePanel()
{
    m_templatePanel = new QWidget(this);
    m_templatePanel->setObjectName(QStringLiteral("Panel9"));
    m_templatePanel->setFixedWidth(TemplatePanelWidth);
    auto *layout = new QHBoxLayout(m_templatePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_templateStrip = strip(QStringLiteral("Panel10"), QStringLiteral(">"), QStringLiteral("隐藏/显示提问模板内容"),
                            m_templatePanel);
    connect(m_templateStrip, &QPushButton::clicked, this, &RecordEditorWindow::Panel9Click);
    layout->addWidget(m_templateStrip);

    // The template panel writes into the editor and the form. m_templateContent is the same
    // object, seen as the widget that Panel9Click shows or hides.
    m_templates = new TemplatePanel(m_kind, m_edition, m_editor, m_form, m_templatePanel);
    m_templateContent = m_templates;
    layout->addWidget(m_templateContent, 1);
    return m_templatePanel;
}

QWidget *RecordEditorWindow::widget(const QString &objectName) const
{
    // Lookup order: form controls, then form buttons, then the conversation editor, then any named
    // child of the window.
    if (QWidget *w = m_form->control(objectName))
        return w;
    if (QWidget *w = m_form->button(objectName))
        return w;
    if (objectName == m_editor->objectName())
        return m_editor;
    return findChild<QWidget *>(objectName);
}

QString RecordEditorWindow::controlText(const QString &objectName) const
{
    return m_form->text(objectName);
}

// ----- Creation --------------------------------------------------------------------------

void RecordEditorWindow::FormCreate()
{
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    // QToolTip::setPalette is application-wide, so the tooltips of every window take the base
    // colour with black text.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, hints.color(QPalette::Base));
    hints.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hints);

    EditorShared &values = shared();
    // A new editor starts with no cipher state and no pending decipher, until LoadRecord reads the
    // record's flag.
    values.ContentEnciphered = 0;
    ForgetUnsavedDecipher(values);
    // The editor's voice is new, so its rate is the voice's normal rate; the button reads it
    // again before any speed command can be chosen.
    values.ReadingBaseRate = 0;
    const UserParams &params = Session().UserParams;

    // A missing or unusable rule file leaves the highlighter without rules: no colouring.
    m_highlighter = new ContentHighlighter(this);
    m_highlighter->loadRules(ContentHighlighter::rulePath());
    m_highlighter->setDocument(m_editor->document());

    m_fontName->addItems(fontNameList());
    SelectComboByText(m_fontName, params.fontName);
    m_fontSize->setCurrentIndex(TypeSizeNames().indexOf(TypeSizeNameOf(params.fontsize)));
    // The answer target for this edition is the editor created last.
    EditorRegistry::answerTarget(m_edition) = m_editor;

    // Every date and time field starts at now; LoadRecord overwrites them only when it edits a
    // record.
    m_form->setAllMoments(currentDateTime());
    m_infoPanel->setVisible(true);
    m_templateContent->setVisible(true);

    fillLists();
    for (const FieldDescription *f : m_kind.fields()) {
        // Fields whose initial value is the ask address take the unit's address.
        if (f->present[m_edition] && f->initial[m_edition] == FieldDescription::Initial::AskAddress)
            m_form->setText(f->objectName, Session().UnitInfo.AskAddress);
    }

    QFont font = m_editor->font();
    font.setFamily(fontFamilyForName(params.fontName));
    m_editor->setFont(font);
    connect(m_fontName, &QComboBox::activated, this, &RecordEditorWindow::FontNameChange);
    connect(m_fontSize, &QComboBox::activated, this, &RecordEditorWindow::cmbfontsizeChange);
    // Applies the stored size once at creation; like any change, it also stores the setting and
    // closes the popup.
    cmbfontsizeChange();

    // Both numbers are cleared before loading, so only an edited record binds a record number. A
    // non-empty SelectedId decides between loading and a new record.
    values.EditingBLBH.clear();
    values.PersonRYBH.clear();
    if (!values.SelectedId.isEmpty())
        LoadRecord();
    else
        startNewRecord();
    m_templates->LoadDefaultTemplate();
    m_templates->LoadCommonAnswers();

    // Run once with creation set, so the boxes take the user's settings. The click connections
    // come after, so real clicks store the box's new state.
    chkXHXClick(true);
    chkYSClick(true);
    connect(m_dividers, &QCheckBox::clicked, this, [this] { chkXHXClick(); });
    connect(m_colours, &QCheckBox::clicked, this, [this] { chkYSClick(); });
    // The kind's hook runs last, when the record and the templates are already in place.
    m_kind.kindHooks().editorPrepared(*this);
}

void RecordEditorWindow::startNewRecord()
{
    shared().LastLinePrefix.clear();
    m_form->applyNewRecordTexts();
}

void RecordEditorWindow::fillLists()
{
    const Edition edition(m_edition);
    const QString userNo = Session().CurrentUserNo;
    try {
        // The connection is opened only when the first dictionary list needs it, and the remaining
        // lists reuse it.
        QSqlDatabase db;
        for (const FieldDescription *f : m_kind.fields()) {
            const ListSource &source = f->list[m_edition];
            if (!f->present[m_edition] || source.from == ListSource::From::Form)
                continue;
            QStringList texts;
            QStringList codes;
            if (source.from == ListSource::From::Dictionary) {
                if (!db.isValid())
                    db = edition.connection();
                for (const DictItem &item : UserDictionaryItems(db, source.name, userNo)) {
                    texts << item.text;
                    codes << item.code;
                }
            } else {
                // User lists come from the edition's list file; other lists come from zdxx.ini in
                // the user's folder.
                const QString file = source.from == ListSource::From::UserLists
                                         ? edition.listFile()
                                         : UserFolderPath(QStringLiteral("提问模板/zdxx.ini"));
                texts = IniListItems(file, source.name);
            }
            m_form->setListEntries(f->objectName, texts, codes);
        }
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return;
    }
    m_form->preselect();
}

// ----- Loading ---------------------------------------------------------------------------

void RecordEditorWindow::LoadRecord()
{
    EditorShared &values = shared();
    // OpenMode "1" edits the selected record; any other mode starts from it as a new record.
    const bool editMode = values.OpenMode == QLatin1String("1");
    try {
        const Edition edition(m_edition);
        const std::optional<QSqlRecord> row = RecordStore(m_kind, edition.connection(), m_edition).fetch(values.SelectedId);
        // If the record is not found, the form keeps what creation put there.
        if (!row)
            return;
        if (editMode) {
            bool ok = false;
            // A flag that does not parse counts as 0: "1" gives 1, but "" or "x" give 0.
            const int flag = fieldText(*row, QStringLiteral("SFJM")).trimmed().toInt(&ok);
            // Any value but 0 marks content this editor cannot show; a save keeps that value.
            values.ContentEnciphered = ok ? flag : 0;
            values.EditingBLBH = fieldText(*row, QStringLiteral("BLBH")).trimmed();
        }
        // Other modes keep the times the creation set: now.
        m_form->loadRow(*row, editMode);

        // Content: an edited record keeps its own (or, enciphered, its cipher text behind
        // the mask line); any other mode starts a conversation with the line prefix.
        if (editMode) {
            // Only trailing blanks and control characters go: a full-width space is text.
            QString content = fieldText(*row, QStringLiteral("THNR"));
            while (!content.isEmpty() && content.back().unicode() <= 0x20)
                content.chop(1);
            m_editor->clear();
            // The undo history is cleared so undo cannot take the loaded text away.
            m_editor->document()->clearUndoRedoStacks();
            if (values.ContentEnciphered != 0) {
                values.CipherText = content;
                // The cipher text is kept in the shared values for deciphering and saving; the
                // editor shows only the mask line.
                m_editor->setPlainText(ContentMaskLine);
            } else {
                m_editor->setPlainText(RecordStore::editorText(content));
            }
            showCipherState();
        } else {
            // Any mode but edit starts the conversation with the user's line prefix at the caret.
            m_editor->insertAtCaret(Session().UserParams.g_thqzkg);
        }
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

void RecordEditorWindow::LoadPersonByIdNumber(const QString &idNumber)
{
    loadPerson([&idNumber](const PersonRegister &people) { return people.findByIdNumber(idNumber); });
}

void RecordEditorWindow::LoadPersonByNumber(const QString &personNumber)
{
    loadPerson([&personNumber](const PersonRegister &people) { return people.findByNumber(personNumber); });
}

void RecordEditorWindow::fillFromRegister(const RegisterFill &fill, const QString &key)
{
    // The text in the watched field is taken before the fill, so a change of person can be seen
    // afterwards.
    const QString shownName = fill.releasesPersonOn.isEmpty() ? QString() : TrimBlanks(m_form->text(fill.releasesPersonOn));
    try {
        // The table and key column come from the kind's description and go into the SQL text; only
        // the key is bound as a value.
        const auto row = selectRow(Edition(m_edition).connection(),
                                   QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(fill.table, fill.key), {key});
        if (!row)
            return;
        for (const RegisterFill::Column &c : fill.columns) {
            for (const QString &name : c.objectNames)
                m_form->fillFromRegister(name, *row, c.registerColumn, true, c.joiner);
        }
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
    // Another person now stands in the block: the earlier one's register row must not be
    // rewritten under the new name.
    if (!fill.releasesPersonOn.isEmpty() && TrimBlanks(m_form->text(fill.releasesPersonOn)) != shownName) {
        // The check runs even when the fill failed, comparing whatever the field holds now.
        shared().PersonRYBH.clear();
        if (m_kind.hasPerson)
            m_form->setText(m_kind.person.idObjectName, QString());
    }
}

void RecordEditorWindow::loadPerson(const std::function<std::optional<QSqlRecord>(const PersonRegister &)> &find)
{
    // Cleared first, so a failed or empty lookup leaves no person bound.
    shared().PersonRYBH.clear();
    try {
        SqlStatements sql(Edition(m_edition).connection());
        if (const auto row = find(PersonRegister(sql, m_edition))) {
            // Only a found row binds its RYBH and fills the person fields.
            shared().PersonRYBH = fieldText(*row, QStringLiteral("RYBH")).trimmed();
            m_form->loadPerson(*row);
        }
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

// ----- The record as shown ---------------------------------------------------------------

RecordSnapshot RecordEditorWindow::snapshot() const
{
    const EditorShared &values = shared();
    RecordSnapshot record;
    // The user parameter longDatetime decides the snapshot's time form.
    record.fields = m_form->snapshotFields(Session().UserParams.longDatetime == QLatin1String("1"));
    record.content = m_editor->toPlainText();
    record.editingNumber = values.EditingBLBH;
    record.openMode = values.OpenMode;
    record.enciphered = values.ContentEnciphered;
    record.cipherText = values.CipherText;
    record.personNumber = values.PersonRYBH;
    return record;
}

// ----- Printing --------------------------------------------------------------------------

namespace {

// The record as the preview reads it: the fields by their control names.
PrintRecord printRecordOf(const RecordSnapshot &snapshot)
{
    PrintRecord record;
    for (const RecordSnapshot::Field &field : snapshot.fields) {
        record.texts.insert(field.objectName, field.text);
        if (field.moment.isValid())
            record.moments.insert(field.objectName, field.moment);
    }
    record.bodyLines = snapshot.bodyLines();
    record.number = snapshot.editingNumber;
    return record;
}

} // namespace

void RecordEditorWindow::btnPrintClick()
{
    CloseAnswerPopup();
    if (!m_kind.preview)
        return;
    // The layout of the record's category, with the title its layout file gives.
    PrintLayout &layout = Session().PrintLayout;
    // The category is the kind's category field, blank-trimmed, or the kind's name when it has
    // none; blmc is emptied for the layout to fill.
    layout.lb = m_kind.printCategoryField.isEmpty() ? m_kind.kindName : TrimBlanks(m_form->text(m_kind.printCategoryField));
    layout.blmc.clear();
    // Mode "1" saves without the success message. Failed checks return "", and an error returns
    // "0", so either one stops the print.
    if (SaveRecord(QStringLiteral("1")) != QLatin1String("1"))
        return;
    // The preview is given a function rather than a record, so it reads the form and the text,
    // with the number the save just set, whenever it needs them.
    ShowRecordPreview(*m_kind.preview, m_edition, [this] { return printRecordOf(snapshot()); }, this);
}

// ----- Encipherment ----------------------------------------------------------------------

void RecordEditorWindow::btnjmClick()
{
    EncipherOrDecipherContent(*this);
}

void RecordEditorWindow::showCipherState()
{
    // 解密 while the content is enciphered, otherwise 加密; the visible button follows only for kinds
    // that want it.
    const QString caption = shared().ContentEnciphered != 0 ? QStringLiteral("解密") : QStringLiteral("加密");
    m_stateButton->setText(caption);
    if (m_kind.encipherButtonShowsState)
        m_encipherButton->setText(caption);
}

// ----- Recording -------------------------------------------------------------------------

void RecordEditorWindow::btncamcerClick()
{
    CloseAnswerPopup();
    if (!m_kind.recording || SaveRecord(QStringLiteral("1")) != QLatin1String("1"))
        return;
    // The recording window reads form texts by control name and the current record number through
    // these two functions.
    const EditorReader reader(
        this, [this](const QString &objectName) { return m_form->text(objectName); },
        [this] { return shared().EditingBLBH; });
    ShowRecordingWindow(*m_kind.recording, m_edition, reader);
}

// ----- Saving ----------------------------------------------------------------------------

bool RecordEditorWindow::checkRequired()
{
    // The first empty required field, in the kind's order, stops the save. The info panel is
    // opened and its strip set to match, and focus moves there only when the rule asks for it.
    for (const RequiredField &required : m_kind.required) {
        if (!TrimBlanks(m_form->text(required.objectName)).isEmpty())
            continue;
        ShowMsg(1, required.word);
        m_infoPanel->setVisible(true);
        m_infoStrip->setText(QStringLiteral("<"));
        if (required.focus) {
            if (QWidget *w = m_form->control(required.objectName))
                w->setFocus();
        }
        return false;
    }
    return true;
}

bool RecordEditorWindow::checkIdNumber()
{
    using Check = KindDescription::IdNumberCheck;
    // The check is skipped for kinds without a person, for kinds without a check, and when the
    // user's sfzh_jc is not "1".
    if (!m_kind.hasPerson || m_kind.idNumberCheck == Check::None || Session().UserParams.sfzh_jc != QLatin1String("1"))
        return true;
    const QString id = TrimBlanks(m_form->text(m_kind.person.idObjectName));
    if (id.isEmpty() && m_kind.idNumberCheck == Check::WhenGiven)
        return true;
    if (!id.isEmpty() && !CheckIDCardNo(id, this))
        return false;

    const QDate birth = m_form->moment(m_kind.person.birthDateObjectName).date();
    const QString sex = TrimBlanks(m_form->text(m_kind.sexObjectName));
    const bool shortForm = id.size() == 15;
    // An 18-character number holds the birth date at positions 7–14 as yyyyMMdd, and a
    // 15-character one at positions 7–12 as yyMMdd. For a birth on 1990-01-02, these must read
    // "19900102" and "900102".
    const QString birthText = shortForm ? id.mid(6, 6) : id.mid(6, 8);
    const QString expected = birth.toString(shortForm ? QStringLiteral("yyMMdd") : QStringLiteral("yyyyMMdd"));
    const auto refuse = [this](const QString &text) {
        ShowNotice(text, MsgIcon::Stop, this);
        return false;
    };
    if (birthText != expected)
        return refuse(QStringLiteral("身份证号中的出生日期与所选择的出生日期不一致，请确认！"));
    // The three-digit code is taken from positions 15–17, or 13–15 for the short form; odd means 男
    // and even 女, so "123" needs 男. A 15-character number is checked even with an empty sex, an
    // 18-character one only when a sex is chosen.
    if (shortForm || !sex.isEmpty()) {
        const int code = (shortForm ? id.mid(12, 3) : id.mid(14, 3)).toInt();
        const QString required = code % 2 == 1 ? QStringLiteral("男") : QStringLiteral("女");
        if (sex != required)
            return refuse(QStringLiteral("身份证号中的性别与所选择的性别不一致，请确认！"));
    }
    return true;
}

QString RecordEditorWindow::SaveRecord(const QString &mode)
{
    if (!checkRequired() || !checkIdNumber())
        return QString();

    EditorShared &values = shared();
    // Deciphered content is stored only when the officer saves it; the saves that go with
    // printing, recording and the like keep the record's cipher text.
    const bool keepCipher = values.UnsavedDecipherFlag != 0 && mode != QLatin1String("0");
    const bool update = !values.EditingBLBH.isEmpty();
    // Only updates whose text is really saved lose a blank last line. The cursor runs from the end
    // of the line before to the document's end, so "问：a\n  " becomes "问：a".
    if (update && !keepCipher && m_editor->blockCount() > 1) {
        // A blank last line is dropped before an update, in the editor as well.
        const QTextBlock last = m_editor->document()->lastBlock();
        if (TrimBlanks(last.text()).isEmpty()) {
            QTextCursor cursor(last);
            cursor.movePosition(QTextCursor::PreviousBlock);
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }

    const SessionState &session = Session();
    try {
        const RecordStore store(m_kind, Edition(m_edition).connection(), m_edition);
        RecordSnapshot record = snapshot();
        // The snapshot carries ContentEnciphered and the shared cipher text; these two lines make
        // it carry the pending decipher's flag and the cipher text kept with it.
        if (keepCipher) {
            record.enciphered = values.UnsavedDecipherFlag;
            record.cipherText = values.CipherText;
        }
        const SaveResult result =
            store.save(record, SaveContext{session.CurrentUserNo, session.CurrentDeptNo, session.UnitInfo.AdminNo});
        // The returned numbers make the next save update this record and this person rather than
        // insert new ones.
        values.EditingBLBH = result.number;
        values.PersonRYBH = result.personNumber;
        if (!keepCipher)
            ForgetUnsavedDecipher(values);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return QStringLiteral("0");
    }
    if (mode == QLatin1String("0"))
        ShowMsg(24, QStringLiteral("保存成功"));
    // Remembered after every successful save, whatever the mode.
    rememberValues();
    return QStringLiteral("1");
}

void RecordEditorWindow::rememberValues()
{
    const QString listFile = Edition(m_edition).listFile();
    bool written = true;
    for (const RememberRule &rule : m_kind.remember) {
        // Only rules for this editor's edition apply.
        if (rule.edition != m_edition)
            continue;
        switch (rule.what) {
        case RememberRule::What::DictionaryItem:
        case RememberRule::What::ListFileItem: {
            const ListMemory how = rule.what == RememberRule::What::DictionaryItem ? ListMemory::DictionaryItem
                                                                                  : ListMemory::NewListItem;
            for (const QString &name : rule.fields) {
                if (!m_form->control(name))
                    continue;
                const QString text = TrimBlanks(m_form->text(name));
                const QComboBox *list = m_form->combo(name);
                TypedListValue value = list ? TypedValueOf(list, text) : TypedListValue{text, false};
                if (rule.when == RememberRule::When::Always)
                    value.isEntry = false;
                // The call comes before "&& written", so one failed write does not skip the later
                // values.
                written = RememberListValue(how, rule.target, value, rule.keySuffix) && written;
            }
            break;
        }
        case RememberRule::What::OfficerDetail:
            for (const auto &[nameField, detailField] : rule.officerDetails) {
                const QString name = TrimBlanks(m_form->text(nameField));
                const QString detail = TrimBlanks(m_form->text(detailField));
                // Empty names or details, and names the list file cannot take as keys, are
                // skipped.
                if (name.isEmpty() || detail.isEmpty() || !ListFileKeyAllowed(name))
                    continue;
                written = WriteIniString(listFile, rule.target, name, detail) && written;
            }
            break;
        }
    }
    // The record is stored; a list file that cannot be written is only reported.
    if (!written)
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(listFile));
}

// ----- Look-ups --------------------------------------------------------------------------

void RecordEditorWindow::lookUpOfficerByNumber(const QString &numberObjectName)
{
    const auto officer = std::find_if(m_kind.officers.begin(), m_kind.officers.end(),
                                      [&](const OfficerDescription &o) { return o.numberObjectName == numberObjectName; });
    if (officer == m_kind.officers.end())
        return;
    const QString number = m_form->text(numberObjectName).trimmed();
    if (number.isEmpty())
        return;
    // With no details configured the name is emptied; otherwise only the details are, and the name
    // is replaced when the row is found.
    if (officer->details.isEmpty())
        m_form->setText(officer->nameObjectName, QString());
    for (const OfficerDescription::Detail &d : officer->details)
        m_form->setText(d.objectName, QString());
    try {
        QStringList columns{QStringLiteral("yhmc")};
        for (const OfficerDescription::Detail &d : officer->details) {
            columns << d.userColumn;
            if (!d.joinedUserColumn.isEmpty())
                columns << d.joinedUserColumn;
        }
        // A column needed by several details is selected only once.
        columns.removeDuplicates();
        const auto row = selectRow(Edition(m_edition).connection(),
                                   QStringLiteral("SELECT %1 FROM YHXX WHERE yhbh = ?").arg(columns.join(u',')), {number});
        if (!row)
            return;
        m_form->setText(officer->nameObjectName, fieldText(*row, QStringLiteral("yhmc")).trimmed());
        for (const OfficerDescription::Detail &d : officer->details) {
            QString value = fieldText(*row, d.userColumn).trimmed();
            if (!d.joinedUserColumn.isEmpty())
                value += d.joiner + fieldText(*row, d.joinedUserColumn).trimmed();
            m_form->setText(d.objectName, value);
        }
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

void RecordEditorWindow::lookUpOfficerByName(const QString &nameObjectName)
{
    const auto officer = std::find_if(m_kind.officers.begin(), m_kind.officers.end(),
                                      [&](const OfficerDescription &o) { return o.nameObjectName == nameObjectName; });
    const QString name = m_form->text(nameObjectName).trimmed();
    if (officer == m_kind.officers.end() || name.isEmpty())
        return;
    // The history is matched by the whole name: 张三 never gives 李张三's particulars.
    const IniFile lists(Edition(m_edition).listFile());
    for (const OfficerDescription::Detail &d : officer->details) {
        if (const auto value = lists.value(d.historySection, name))
            m_form->setText(d.objectName, value->trimmed());
    }
}

void RecordEditorWindow::birthDateEdited()
{
    const QDateTime birth = m_form->moment(m_kind.person.birthDateObjectName);
    // The age field is recomputed from the chosen birth date and now on every edit of it.
    m_form->setText(m_kind.person.ageObjectName, AgeOrDurationText(QStringLiteral("1"), birth, currentDateTime()));
}

// ----- Display switches ------------------------------------------------------------------

void RecordEditorWindow::storeDisplaySetting(const QString &key, const QString &value)
{
    // Network editions store the setting in the user's parameters; standalone ones write it to
    // docInfo in dwsz.ini.
    if (m_edition == EditionKind::Network)
        UpdateUserParams({{key, value}});
    else
        WriteIniString(UserFolderPath(QStringLiteral("sys/dwsz.ini")), QStringLiteral("docInfo"), key, value);
}

void RecordEditorWindow::FontNameChange()
{
    CloseAnswerPopup();
    const QString name = m_fontName->currentText().trimmed();
    QFont font = m_editor->font();
    font.setFamily(fontFamilyForName(name));
    m_editor->setFont(font);
    storeDisplaySetting(QStringLiteral("fontName"), name);
    // The session copy is updated too, so editors created later start with this font.
    Session().UserParams.fontName = name;
}

void RecordEditorWindow::cmbfontsizeChange()
{
    CloseAnswerPopup();
    const QString name = m_fontSize->currentText().trimmed();
    QFont font = m_editor->font();
    font.setPointSize(pointSizeOfName(name));
    m_editor->setFont(font);
    storeDisplaySetting(QStringLiteral("fontSize"), name);
    Session().UserParams.fontsize = name;
}

void RecordEditorWindow::chkXHXClick(bool creation)
{
    displaySwitch(m_dividers, &UserParams::underline, QStringLiteral("underline"), creation);
    m_editor->setDividersVisible(m_dividers->isChecked());
}

void RecordEditorWindow::chkYSClick(bool creation)
{
    displaySwitch(m_colours, &UserParams::colorsplit, QStringLiteral("colorsplit"), creation);
    // Taking the highlighter off the document removes the colouring; setting the document back
    // applies it again.
    m_highlighter->setDocument(m_colours->isChecked() ? m_editor->document() : nullptr);
}

void RecordEditorWindow::displaySwitch(QCheckBox *box, QString UserParams::*setting, const QString &key, bool creation)
{
    CloseAnswerPopup();
    // At the editor's creation the box takes the user's setting; every run stores it.
    if (creation)
        box->setChecked(Session().UserParams.*setting == QLatin1String("1"));
    const QString flag = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    storeDisplaySetting(key, flag);
    Session().UserParams.*setting = flag;
}

// ----- Panels, keys, clock ---------------------------------------------------------------

int RecordEditorWindow::screenHeight() const
{
    // A screen height set in the session wins; without a screen, 768 is assumed.
    if (Session().ScreenHeight > 0)
        return Session().ScreenHeight;
    return screen() ? screen()->geometry().height() : 768;
}

void RecordEditorWindow::Panel5Click()
{
    CloseAnswerPopup();
    m_infoPanel->setVisible(!m_infoPanel->isVisible());
    // Any strip text other than ">" becomes ">", and ">" becomes "<".
    m_infoStrip->setText(m_infoStrip->text() != QLatin1String(">") ? QStringLiteral(">") : QStringLiteral("<"));
}

void RecordEditorWindow::Panel9Click()
{
    CloseAnswerPopup();
    m_templateContent->setVisible(!m_templateContent->isVisible());
    if (m_templateStrip->text() != QLatin1String(">")) {
        m_templateStrip->setText(QStringLiteral(">"));
        // When unfolded, the panel is 251 wide on screens up to 768 high and 287 on taller ones;
        // when folded, only the 10-wide strip remains.
        m_templatePanel->setFixedWidth(screenHeight() < 769 ? TemplatePanelWidth : TallTemplatePanelWidth);
    } else {
        m_templateStrip->setText(QStringLiteral("<"));
        m_templatePanel->setFixedWidth(StripWidth);
    }
}

void RecordEditorWindow::toggleFullWidth()
{
    CloseAnswerPopup();
    // Each panel flips on its own state, so F5 with one panel open and one folded swaps them.
    Panel5Click();
    Panel9Click();
}

void RecordEditorWindow::startTurn(const QString &label)
{
    CloseAnswerPopup();
    // Focus moves to the editor first, so the new turn is typed where the caret is.
    if (!m_editor->hasFocus())
        m_editor->setFocus();
    m_editor->startTurn(label);
}

void RecordEditorWindow::CloseAnswerPopup()
{
    EditorRegistry::closeAnswerPopup(m_edition);
}

bool RecordEditorWindow::clockRunning() const
{
    return m_timer->isActive();
}

void RecordEditorWindow::lblszClick()
{
    CloseAnswerPopup();
    const auto colour = [](QWidget *w, const char *name) {
        w->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(name)));
    };
    // Stopping keeps the counters, so a restart carries on from the time already shown.
    if (m_timer->isActive()) {
        m_timer->stop();
        m_clockSwitch->setToolTip(QStringLiteral("点击开始计时"));
        for (QWidget *w : {static_cast<QWidget *>(m_clockSwitch), static_cast<QWidget *>(m_hoursLabel),
                           static_cast<QWidget *>(m_minutesLabel), static_cast<QWidget *>(m_secondsLabel)})
            colour(w, "black");
    } else {
        m_timer->start();
        m_clockSwitch->setToolTip(QStringLiteral("点击停止计时"));
        for (QLabel *l : {m_hoursLabel, m_minutesLabel, m_secondsLabel})
            colour(l, "red");
        // Starting the clock also sets the start date to today.
        if (QDateEdit *start = m_form->datePicker(QStringLiteral("dtKSSJ")))
            m_form->programmatic([&] { start->setDate(currentDate()); });
    }
}

void RecordEditorWindow::Timer1Timer()
{
    const QDateTime now = currentDateTime();
    // On every tick the end time becomes now.
    m_form->setMoment(QStringLiteral("dtJSSJ"), now);
    // Seconds and minutes roll over at 60: a tick at 0:59:59 shows 1:0:0. Hours are not bounded.
    if (++m_seconds == 60) {
        m_seconds = 0;
        if (++m_minutes == 60) {
            m_minutes = 0;
            ++m_hours;
        }
    }
    showClock();
}

void RecordEditorWindow::showClock()
{
    m_hoursLabel->setText(QString::number(m_hours));
    m_minutesLabel->setText(QString::number(m_minutes));
    m_secondsLabel->setText(QString::number(m_seconds));
    for (QLabel *l : {m_hoursLabel, m_minutesLabel, m_secondsLabel})
        l->repaint();
}

// ----- Window events ---------------------------------------------------------------------

void RecordEditorWindow::showEvent(QShowEvent *event)
{
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    TSkinFormmin::showEvent(event);
}

bool RecordEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // 朗读》 acts on the press of any mouse button.
    if (watched == m_playButton && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_readAloud->btn_playMouseDown(press->button(), press->globalPosition().toPoint());
        // The press is consumed, so the button never takes it as a click of its own.
        return true;
    }
    // A click on the background of the panels or the tool bar closes the answer popup.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *clicked = qobject_cast<QWidget *>(watched);
        static const QStringList backgrounds = {QStringLiteral("Panel1"), QStringLiteral("Panel3"), QStringLiteral("Panel4"),
                                                QStringLiteral("Panel7"), QStringLiteral("StandardToolBar")};
        // A press on the window itself, or on one of its named background widgets, closes the
        // popup. Returning false lets the press go on to its widget.
        if (clicked == this || (clicked && isAncestorOf(clicked) && backgrounds.contains(clicked->objectName())))
            CloseAnswerPopup();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // Only keys aimed at this window or its children are handled here.
    if (!target || !(target == this || isAncestorOf(target)))
        return false;
    if (target == m_editor || m_editor->isAncestorOf(target))
        return false; // the conversation takes Enter and Esc itself
    const auto *key = static_cast<QKeyEvent *>(event);
    if (isEnter(key->key())) {
        // A multi-line box (a survey's 其他说明) takes Enter as a new line.
        if (qobject_cast<QPlainTextEdit *>(target) || qobject_cast<QTextEdit *>(target))
            return false;
        // Elsewhere, Enter moves focus to the next control instead of reaching the focused widget.
        focusNextChild();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        // Esc goes through close, so closeEvent's question still decides.
        close();
        return true;
    }
    return false;
}

void RecordEditorWindow::closeEvent(QCloseEvent *event)
{
    // Deciphered content not saved stays enciphered in the record: the question says so.
    if (!ConfirmOkCancel(shared().UnsavedDecipherFlag != 0 ? DecipheredCloseQuestion : CloseQuestion, this)) {
        event->ignore();
        return;
    }
    // FormClose: what a list set for this editor and what the editor published end here.
    CloseAnswerPopup();
    EditorShared &values = shared();
    // Once the close is confirmed, the shared values are reset, so the next editor of this kind
    // and edition starts with no selected record, record number or bound person.
    ForgetUnsavedDecipher(values);
    values.OpenMode.clear();
    values.EditingBLBH.clear();
    values.SelectedId.clear();
    values.PersonRYBH.clear();
    m_timer->stop();
    // The recording window closes with the editor unless the kind lets it outlive the editor.
    if (m_kind.recording && !m_kind.recordingOutlivesEditor)
        CloseRecordingWindow(*m_kind.recording, m_edition);
    event->accept();
}

} // namespace bilu
