/*
 * Drives the print preview window end to end: zoom by buttons, list and typed text, page
 * navigation and the status label, full screen and Esc, the side panels, the saved signature
 * sentence, exports, printing, bad layout values, per-kind window names and per-window snap state.
 * Each test builds windows through the fixture, whose PreviewFixture supplies the state folder,
 * the message log and the record that the window reads. The parameterised suite swaps in each
 * kind's profile, record and layout category before any window opens, so open() must come after
 * construction. NoDialog, ScriptedFileDialogs and RecordedDesktop stand in for printer, file and
 * desktop prompts for as long as they live.
 */
#include "print/ui/previewwindow.h"

#include "print/previewprofile.h"
#include "print/ui/pageview.h"
#include "widgets/desktop.h"
#include "widgets/printerchooser.h"

#include "print/previewtest_fixture.h"
#include "support/recorded_desktop.h"
#include "support/scripted_file_dialogs.h"
#include "support/typing.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace bilu;
using test::RecordedDesktop;

namespace {

// Shared fixture: the preview fixture plus a profile pointer that defaults to the inquiry profile;
// tests compare profiles by address, so the pointer must name the shared profile object, not a
// copy.
class PreviewWindowTest : public ::testing::Test
{
protected:
    // Builds a standalone window from whatever profile the fixture holds at the time of the call,
    // so a subclass has to set the profile first.
    std::unique_ptr<PreviewWindow> open()
    {
        auto window = std::make_unique<PreviewWindow>(*profile, EditionKind::Standalone, f.reader());
        // A fixed 1000 by 800 size gives the page view a known viewport, which the page-width zoom
        // check reads back; showing the window makes the visibility checks meaningful.
        window->resize(1000, 800);
        window->show();
        return window;
    }
    // Looks a child up by object name; a missing one fails the test with that name, but the null
    // pointer is still returned to the caller.
    template <class T>
    static T *child(const PreviewWindow &window, const char *name)
    {
        T *widget = window.findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Reads the status label, which has the form "页 1 / 3" for page one of three.
    static QString status(const PreviewWindow &window) { return child<QLabel>(window, "statusPage")->text(); }
    static QString zoomText(const PreviewWindow &window) { return child<QComboBox>(window, "ZoomCB")->currentText(); }

    test::PreviewFixture f;
    const PreviewProfile *profile = &InquiryPreviewProfile();
};

// What every kind's preview does alike, with each kind's record.
class PreviewWindowKinds : public PreviewWindowTest, public ::testing::WithParamInterface<const PreviewProfile &(*)()>
{
protected:
    // GetParam yields a function that returns the profile; for every kind but the inquiry, the
    // record and the session's layout category are replaced so that the window reads that kind's
    // data and layout.
    PreviewWindowKinds()
    {
        profile = &GetParam()();
        if (profile != &InquiryPreviewProfile()) {
            f.record = profile == &StatementPreviewProfile() ? test::StatementRecord() : test::KindRecord(profile->kindName);
            Session().PrintLayout.lb = profile->kindName;
        }
    }
    // The layout file the kind's preview reads: its own shipped one, the uniform one for the
    // inquiry.
    QString layoutInUse() const
    {
        // For a kind named K the path ends in local/sys/dysz_K.ini; the inquiry, with an empty
        // suffix, reads local/sys/dysz.ini.
        const QString suffix = profile == &InquiryPreviewProfile() ? QString() : u'_' + profile->kindName;
        return f.state.root.file(QStringLiteral("local/sys/dysz") + suffix + QStringLiteral(".ini"));
    }
};

// Prints to the printer the test set up, without a dialog.
class NoDialog final : public PrinterChooser
{
public:
    // Installs itself as the process-wide printer chooser and removes itself in the destructor, so
    // it only answers while the test's instance is in scope.
    NoDialog() { setPrinterChooser(this); }
    ~NoDialog() override { setPrinterChooser(nullptr); }
    // Records the page count the window offered and returns the scripted answer; false stands for
    // a cancelled dialog.
    bool choose(QPrinter &, int pageCount, QWidget *) override
    {
        pages = pageCount;
        return answer;
    }
    // Counts page set-up requests and switches the printer to landscape before answering.
    bool setUpPage(QPrinter &printer, QWidget *) override
    {
        ++pageSetUps;
        printer.setPageOrientation(QPageLayout::Landscape);
        return answer;
    }
    bool answer = true;
    int pages = 0;
    int pageSetUps = 0;
};

// Renders each PDF page at 40 dpi into prefix-1.png, prefix-2.png and so on, then loads them in
// order until one fails to load; if the tool cannot run, the list comes back empty and the
// page-count assertions fail.
QList<QImage> rasterize(const QString &pdf, const QString &prefix)
{
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    for (int n = 1;; ++n) {
        const QImage page(prefix + QStringLiteral("-%1.png").arg(n));
        if (page.isNull())
            break;
        // Both sides are converted to one pixel format so that pixel() values compare alike.
        pages.append(page.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

// Images of different size count as wholly different; otherwise a pixel counts when its gray
// levels differ by more than 64, so 255 against 128 counts and 255 against 200 does not.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qGray(p) - qGray(q)) > 64)
                ++n;
        }
    }
    return n;
}

} // namespace

TEST_F(PreviewWindowTest, ZoomStepsAndItsFloor)
{
    const auto window = open();
    PageView *view = window->preview();
    EXPECT_EQ(zoomText(*window), QStringLiteral("100%"));
    // Each zoom-out click lowers the zoom by 25 points; the fourth click stays at 25%, the floor.
    for (const char16_t *expected : {u"75%", u"50%", u"25%", u"25%"}) {
        window->ToolButton7Click();
        EXPECT_EQ(zoomText(*window), QString::fromUtf16(expected));
    }
    // Zoom-in adds 25 points with no ceiling: from 200% it gives 225%, and from 87.5% it gives
    // 112.5%, which is shown rounded to 113%.
    view->setZoom(2);
    window->ToolButton6Click();
    EXPECT_EQ(zoomText(*window), QStringLiteral("225%"));   // no upper bound
    view->setZoom(0.875);
    window->ToolButton6Click();
    EXPECT_EQ(zoomText(*window), QStringLiteral("113%"));

    // Typed percentages, blanks anywhere; an empty box shows the zoom again.
    auto *box = child<QComboBox>(*window, "ZoomCB");
    // Typed text is applied only on ZoomCBClick; blanks and the percent sign are optional, an
    // empty or non-numeric entry leaves the zoom at the last value (80%), and 10 is raised to the
    // 25% floor.
    const struct
    {
        const char16_t *typed;
        const char16_t *shown;
    } rows[] = {{u"120", u"120%"}, {u"1 2 0 %", u"120%"}, {u"80%", u"80%"}, {u"", u"80%"}, {u"abc", u"80%"}, {u"10%", u"25%"},
                 // Halves up, also where the typed half is a hair below it in binary.
                 {u"112.5%", u"113%"}, {u"100.5", u"101%"}, {u"28.5%", u"29%"}, {u"219.5%", u"220%"}, {u"87.4%", u"87%"}};
    for (const auto &r : rows) {
        box->setEditText(QString::fromUtf16(r.typed));
        window->ZoomCBClick();
        // Lets queued updates reach the box before its text is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(zoomText(*window), QString::fromUtf16(r.shown)) << QString::fromUtf16(r.typed).toStdString();
    }

    // Page width fits the paper to the view's width; the box then shows that zoom.
    box->setCurrentIndex(6);
    window->ZoomCBClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->zoomMode(), PageView::ZoomMode::PageWidth);
    // Page width zoom is (viewport width − 20) / paper width; for example, a 980 wide viewport and
    // 800 wide paper give 1.2, which is shown as 120%.
    const qreal widthZoom = (view->viewport()->width() - 20) / view->pages().first().paperSize.width();
    EXPECT_NEAR(view->zoom(), widthZoom, 1e-9);
    EXPECT_EQ(zoomText(*window), QString::number(std::lround(widthZoom * 100)) + u'%');
    // Whole page must also fit the page height into the view, so its zoom comes out below the
    // page-width zoom.
    box->setCurrentIndex(7);
    window->ZoomCBClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->zoomMode(), PageView::ZoomMode::WholePage);
    EXPECT_LT(view->zoom(), widthZoom);
}

// What the officer types into the zoom box is the zoom, also where an entry of the list
// begins with it ("15" is not "150%"), whether typed on the keyboard or committed by an
// input method; the zoom's floor then holds as for any zoom. An entry typed in full or
// chosen from the list works as before.
TEST_F(PreviewWindowTest, TypedZoomIsTakenAsTyped)
{
    const auto window = open();
    auto *box = child<QComboBox>(*window, "ZoomCB");
    const struct
    {
        const char16_t *typed;
        const char16_t *shown;
    } rows[] = {{u"15", u"25%"}, {u"1", u"25%"}, {u"20", u"25%"}, {u"7", u"25%"}, {u"30", u"30%"},
                {u"150", u"150%"}, {u"200%", u"200%"}};
    // The same rows run once with typed keys and once with text committed through an input method.
    for (const bool inputMethod : {false, true}) {
        for (const auto &r : rows) {
            const QString typed = QString::fromUtf16(r.typed);
            const std::string context = typed.toStdString() + (inputMethod ? " committed" : " typed");
            // From a zoom the typed text does not give.
            window->preview()->setZoom(0.75);
            box->setFocus();
            // Selecting everything first makes the typed text replace the shown zoom rather than
            // append to it.
            box->lineEdit()->selectAll();
            if (inputMethod)
                test::commitText(box, typed);
            else
                QTest::keyClicks(box, typed);
            // An unchanged text proves the box did not complete "15" into a list entry such as
            // "150%" before Return.
            EXPECT_EQ(box->currentText(), typed) << context;
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            const QString shown = QString::fromUtf16(r.shown);
            EXPECT_EQ(zoomText(*window), shown) << context;
            // The numeric zoom matches the shown percent, so "25%" means 0.25.
            EXPECT_NEAR(window->preview()->zoom(), shown.chopped(1).toDouble() / 100, 1e-9) << context;
        }
    }

    // Chosen from the list.
    box->setCurrentIndex(4);
    // Emitting activated mimics choosing the list's entry at index 4, which is 150%.
    emit box->activated(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(zoomText(*window), QStringLiteral("150%"));
    EXPECT_NEAR(window->preview()->zoom(), 1.5, 1e-9);
}

TEST_F(PreviewWindowTest, NavigationPageBoxAndStatus)
{
    const auto window = open();
    auto *box = child<QLineEdit>(*window, "cmbpage");
    EXPECT_EQ(status(*window), QStringLiteral("页 1 / 3"));
    EXPECT_EQ(child<QLabel>(*window, "labpagecount")->text(), QStringLiteral("/3"));

    const struct
    {
        const char *button;
        int page;
    } steps[] = {{"ToolButton17", 2}, {"ToolButton17", 3}, {"ToolButton17", 3}, {"ToolButton16", 2},
                 {"ToolButton15", 1}, {"ToolButton16", 1}, {"ToolButton18", 3}};
    // Next at the last page stays on 3 and previous at the first stays on 1; the page box and the
    // status label follow each step.
    for (const auto &s : steps) {
        child<QToolButton>(*window, s.button)->click();
        EXPECT_EQ(window->preview()->currentPage(), s.page) << s.button;
        EXPECT_EQ(box->text(), QString::number(s.page));
        EXPECT_EQ(status(*window), QStringLiteral("页 %1 / 3").arg(s.page));
    }

    // The page box keeps to the pages: 0 shows the first, a larger number the last.
    const struct
    {
        const char *typed;
        int page;
    } typed[] = {{"2", 2}, {"0", 1}, {"35", 3}, {"", 3}};
    for (const auto &t : typed) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(t.typed));
        // Typing an empty string types nothing, so the box is cleared by hand; Return on an empty
        // box then keeps page 3 and shows 3 again.
        if (*t.typed == 0)
            box->clear();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(window->preview()->currentPage(), t.page) << t.typed;
        EXPECT_EQ(box->text(), QString::number(t.page));
    }
    // The page box rejects both the dot and the letter, so its text stays "3".
    QTest::keyClicks(box, QStringLiteral(".x"));   // neither takes
    EXPECT_EQ(box->text(), QStringLiteral("3"));

    // The wheel scrolls 20 pixels a step, whatever the step's size.
    window->preview()->first();
    // Going to the first page puts the scroll bar at its top, so a downward scroll has room and
    // starts from a known value.
    const int before = window->preview()->verticalScrollBar()->value();
    // A delta of −480 is four 120-unit notches, yet the scroll bar moves by only 20.
    QWheelEvent wheel(QPointF(50, 50), window->preview()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -480),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window->preview()->viewport(), &wheel);
    EXPECT_EQ(window->preview()->verticalScrollBar()->value() - before, 20);
}

TEST_F(PreviewWindowTest, OnePageStaysOnItsPage)
{
    // Two short answers, with the layout value set to 不显示, keep the record on a single page, so
    // every navigation button must leave the status at one of one.
    f.record.bodyLines = {QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张伟。")};
    f.setLayout(QStringLiteral("笔录内容设置"), QStringLiteral("thnr_qm_wz"), QStringLiteral("不显示"));
    const auto window = open();
    for (const char *button : {"ToolButton15", "ToolButton16", "ToolButton17", "ToolButton18"}) {
        child<QToolButton>(*window, button)->click();
        EXPECT_EQ(status(*window), QStringLiteral("页 1 / 1")) << button;
    }
}

TEST_F(PreviewWindowTest, EscapeAndFullScreen)
{
    const auto window = open();
    auto *toolBar = child<QToolBar>(*window, "ToolBar");
    auto *statusBar = child<QStatusBar>(*window, "StatusBar");

    // F11 twice: the tool bar hides and comes back; the status bar is left alone.
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_TRUE(statusBar->isVisible());
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(toolBar->isVisible());

    // Entered from the menu, left with F11: both bars come back.
    window->ToolButton8Click();
    // Full screen entered through ToolButton8 hides the status bar as well as the tool bar, and
    // leaving it with F11 brings both back.
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_FALSE(statusBar->isVisible());
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(statusBar->isVisible());
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);

    // Esc to the window closes it, also in full screen.
    window->ToolButton8Click();
    // Esc closes the window here by hiding it, which is what the visibility check reads.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Esc typed into the page box or the zoom box closes the window as anywhere else in it;
// in the find box it hides the find bar first.
TEST_F(PreviewWindowTest, EscapeInTheBoxes)
{
    // Each box gets a fresh window, because the Esc in the previous round has closed it.
    for (const char *name : {"cmbpage", "ZoomCB"}) {
        const auto window = open();
        QWidget *box = child<QWidget>(*window, name);
        auto *combo = qobject_cast<QComboBox *>(box);
        // For the zoom combo, focus and keys go to its line edit, which is the widget that holds
        // the typed text.
        QWidget *edit = combo ? combo->lineEdit() : box;
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("2"));
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << name;
    }

    const auto window = open();
    // ToolButton3 opens the find bar, whose line edit then takes the Esc.
    window->ToolButton3Click();
    auto *find = child<QLineEdit>(*window, "findText");
    ASSERT_TRUE(find->isVisible());
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PreviewWindowTest, OutlineAndThumbnailsTakeTurns)
{
    const auto window = open();
    auto *outline = child<QToolButton>(*window, "ToolButton13");
    auto *thumbs = child<QToolButton>(*window, "ToolButton9");
    // The test assumes the window has a single stacked widget, the side panel.
    auto *panel = window->findChild<QStackedWidget *>();
    thumbs->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->currentWidget()->objectName(), QStringLiteral("thumbnails"));
    outline->click();
    // Opening the outline unchecks the thumbnails button, because the two pages share one panel.
    EXPECT_FALSE(thumbs->isChecked());
    EXPECT_EQ(panel->currentWidget()->objectName(), QStringLiteral("outline"));
    // Clicking the outline button again while it is shown hides the whole panel.
    outline->click();
    EXPECT_FALSE(panel->isVisible());
}

// The signature sentence is edited in the prompt, saved, and the next preview shows it.
TEST_P(PreviewWindowKinds, SignaturePromptSavedForTheNextPreview)
{
    {
        const auto window = open();
        auto *panel = child<QFrame>(*window, "plQM");
        EXPECT_FALSE(panel->isVisible());
        child<QToolButton>(*window, "ToolButton14")->click();
        EXPECT_TRUE(panel->isVisible());
        // The date line comes from the record's end time with no zero padding and two trailing
        // blanks, so 1 January 2017 reads "2017年1月1日  ".
        const QDate end = f.record.moment(QStringLiteral("dtJSSJ")).date();
        EXPECT_EQ(child<QPlainTextEdit>(*window, "moSJ")->toPlainText(),
                  QStringLiteral("%1年%2月%3日  ").arg(end.year()).arg(end.month()).arg(end.day()));
        child<QPlainTextEdit>(*window, "moQM")->setPlainText(QStringLiteral("以上笔录我看过，和我说的相符。"));
        // Saving writes the sentence to the layout file and reports 保存成功 through the message log.
        window->lblQMSZClick();
        EXPECT_EQ(f.state.messages.lastText(), QStringLiteral("保存成功"));
        child<QToolButton>(*window, "ToolButton14")->click();
        EXPECT_FALSE(panel->isVisible());
    }
    // A window opened after the first has been destroyed reads the saved sentence back from the
    // layout file.
    const auto next = open();
    EXPECT_EQ(child<QPlainTextEdit>(*next, "moQM")->toPlainText(), QStringLiteral("以上笔录我看过，和我说的相符。"));
}

TEST_P(PreviewWindowKinds, ExportsIntoTheUsersExportFolder)
{
    test::ScriptedFileDialogs dialogs;
    RecordedDesktop desktop;
    const auto window = open();
    const QString folder = f.state.root.file(QStringLiteral("local/导出文件"));
    // The export folder may not exist yet in the fixture's state folder.
    QDir().mkpath(folder);

    dialogs.choose(folder + QStringLiteral("/询问笔录.pdf"));
    window->ToolButton11Click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].folder, folder);
    // The record's name, then the person's where the kind names one.
    EXPECT_TRUE(dialogs.requests()[0].fileName.startsWith(f.record.text(QStringLiteral("edtBLMC")) + u'-'
                                                          + f.record.text(profile->personNameControl) + u'2'));
    EXPECT_TRUE(dialogs.requests()[0].fileName.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/询问笔录.pdf")).size() > 0);

    dialogs.choose(folder + QStringLiteral("/询问笔录.jpg"));
    // The JPEG export writes one file per page: the chosen name first, then _2 and _3 inserted
    // before the extension.
    window->ToolButton4Click();
    const qsizetype pages = window->document().pages().size();
    ASSERT_EQ(pages, 3);
    for (const char *name : {"询问笔录.jpg", "询问笔录_2.jpg", "询问笔录_3.jpg"})
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + QString::fromUtf8(name))) << name;

    // Cancelled: nothing written. A name the record cannot make is not proposed.
    f.record.texts[QStringLiteral("edtBLMC")] = QStringLiteral("a/b");
    window->ToolButton11Click();
    // A record name containing a slash cannot form a file name, so the dialog is offered an empty
    // name.
    EXPECT_EQ(dialogs.requests().last().fileName, QString());
    // The four files are the one PDF and the three JPEG pages; the cancelled export added none.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);

    // The folder button hands the export folder to the desktop, which the recorder notes instead
    // of opening it.
    window->ToolButton23Click();
    EXPECT_EQ(desktop.opened, QStringList{folder});
}

// Printing onto a PDF printer gives the pages the PDF export gives.
TEST_P(PreviewWindowKinds, PrintingGivesThePagesOfThePdfExport)
{
    NoDialog chooser;
    test::ScriptedFileDialogs dialogs;
    const auto window = open();
    QTemporaryDir dir;
    dialogs.choose(dir.filePath(QStringLiteral("export.pdf")));
    window->ToolButton11Click();

    // A high-resolution PDF printer stands in for a real printer; printTo renders onto it without
    // asking the chooser.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    window->printTo(printer);

    const QList<QImage> exported = rasterize(dir.filePath(QStringLiteral("export.pdf")), dir.filePath(QStringLiteral("e")));
    const QList<QImage> printed = rasterize(dir.filePath(QStringLiteral("printed.pdf")), dir.filePath(QStringLiteral("p")));
    ASSERT_EQ(exported.size(), 3);
    ASSERT_EQ(printed.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(differingPixels(exported[i], printed[i]), exported[i].width() * exported[i].height() / 1000) << i;

    // The print button asks the chooser for the pages; cancelling prints nothing.
    chooser.answer = false;
    // The print button offers the chooser the document's three pages; with a false answer nothing
    // is printed.
    window->ToolButton1Click();
    EXPECT_EQ(chooser.pages, 3);
}

TEST_P(PreviewWindowKinds, ALayoutValueThatIsNoNumberShowsAMessage)
{
    // The text "40px" is not a number, so the window still opens and stays visible, but it reports
    // the key and shows no pages.
    ASSERT_TRUE(WriteIniString(layoutInUse(), QStringLiteral("笔录规定内容设置"), QStringLiteral("gdnr_linespace"),
                               QStringLiteral("40px")));
    const auto window = open();
    EXPECT_TRUE(f.state.messages.lastText().contains(QStringLiteral("gdnr_linespace")));
    EXPECT_EQ(window->preview()->pageCount(), 0);
    EXPECT_TRUE(window->isVisible());
}

// A prompt that cannot be saved says so and changes neither the file nor the sentence:
// here a folder stands where the layout file was.
TEST_P(PreviewWindowKinds, APromptThatCannotBeSavedChangesNothing)
{
    const auto window = open();
    const QString layout = layoutInUse();
    const QString aside = layout + QStringLiteral(".aside");
    const QString sentence = Session().PrintLayout.dyqmts;
    // Moving the layout aside and putting a folder at its path makes any write to the layout fail.
    ASSERT_TRUE(QFile::rename(layout, aside));
    ASSERT_TRUE(QDir().mkdir(layout));
    child<QPlainTextEdit>(*window, "moQM")->setPlainText(QStringLiteral("不会保存的句子"));
    window->lblQMSZClick();
    EXPECT_TRUE(f.state.messages.lastText().contains(QStringLiteral("无法写入"))) << f.state.messages.lastText().toStdString();
    // A failed save leaves the session's sentence as it was before the edit.
    EXPECT_EQ(Session().PrintLayout.dyqmts, sentence);
    EXPECT_TRUE(QDir(layout).isEmpty());
    // Restores the original layout file so that its contents can be checked.
    ASSERT_TRUE(QDir().rmdir(layout));
    ASSERT_TRUE(QFile::rename(aside, layout));
    EXPECT_FALSE(ReadIniString(layout, QStringLiteral("其他设置"), QStringLiteral("dyqmts")).contains(QStringLiteral("不会保存")));
}

// Maps each profile function to a readable suffix for the parameterised test names.
const std::pair<const PreviewProfile &(*)(), const char *> KindNames[] = {
    {&InquiryPreviewProfile, "Inquiry"}, {&StatementPreviewProfile, "Statement"}, {&InspectionPreviewProfile, "Inspection"},
    {&SurveyPreviewProfile, "Survey"},   {&HearingPreviewProfile, "Hearing"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PreviewWindowKinds,
                         ::testing::Values(&InquiryPreviewProfile, &StatementPreviewProfile, &InspectionPreviewProfile,
                                           &SurveyPreviewProfile, &HearingPreviewProfile),
                         [](const auto &info) {
                             for (const auto &[profile, name] : KindNames) {
                                 if (profile == info.param)
                                     return std::string(name);
                             }
                             // A profile function missing from the table still gets a name, so the
                             // instantiation does not break.
                             return std::string("Unknown");
                         });

// Each kind's windows are named from its profile and open the print settings form of
// their edition; every kind's Word button is on.
TEST_F(PreviewWindowTest, EachKindsWindows)
{
    const struct
    {
        const PreviewProfile &(*profile)();
        const char *name;
    } kinds[] = {{&InquiryPreviewProfile, "TfrmDYYL"},         {&StatementPreviewProfile, "TfrmDYYL_CSBL"},
                 {&InspectionPreviewProfile, "TfrmDYYL_JCBL"}, {&SurveyPreviewProfile, "TfrmDYYL_KYBL"},
                 {&HearingPreviewProfile, "TfrmDYYL_TZBL"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The inquiry kind uses the interview record; the other kinds use a record built for their
        // kind name.
        f.record = kind.profile == &InquiryPreviewProfile ? test::InterviewRecord() : test::KindRecord(kind.profile().kindName);
        // Both editions are built over the same record: the network window takes the plain name
        // and the TfrmDYSZ settings screen, while the standalone one adds "_bd" to both.
        const PreviewWindow network(kind.profile(), EditionKind::Network, f.reader());
        const PreviewWindow standalone(kind.profile(), EditionKind::Standalone, f.reader());
        EXPECT_EQ(network.objectName(), QString::fromLatin1(kind.name));
        EXPECT_EQ(standalone.objectName(), QString::fromLatin1(kind.name) + QStringLiteral("_bd"));
        EXPECT_EQ(network.settingsScreen(), QStringLiteral("TfrmDYSZ"));
        EXPECT_EQ(standalone.settingsScreen(), QStringLiteral("TfrmDYSZ_bd"));
        for (const PreviewWindow *window : {&network, &standalone}) {
            EXPECT_EQ(&window->profile(), &kind.profile());
            // The Word export button, ToolButton12, is enabled in both editions of every kind.
            EXPECT_TRUE(window->findChild<QToolButton *>(QStringLiteral("ToolButton12"))->isEnabled());
        }
    }
}

// Each window keeps its own snap: a window whose layout places the fixed content itself is
// composed as if no arranged window had come before it.
TEST_F(PreviewWindowTest, ASecondWindowIsNotMovedByTheFirstOnesSnap)
{
    f.record = test::StatementRecord();
    const QString itemSection = QStringLiteral("笔录规定内容设置");
    // Builds a window whose layout places the fixed content itself (自定义), expects its snap line to
    // be zero, and returns a text dump of its pages for comparison.
    auto placed = [&] {
        f.setLayout(itemSection, QStringLiteral("gdnr_align"), QStringLiteral("自定义"));
        PreviewWindow window(StatementPreviewProfile(), EditionKind::Standalone, f.reader());
        EXPECT_EQ(window.document().state().SnapLine, 0);
        return report::dumpDisplayPages(window.document().pages());
    };
    // The reference dump is taken before any arranged window exists.
    const QString alone = placed();

    f.setLayout(itemSection, QStringLiteral("gdnr_align"), QStringLiteral("自动编排"));
    {
        // 自动编排 arranges the fixed content, which sets a positive snap line and yields pages that
        // differ from the reference.
        PreviewWindow arranged(StatementPreviewProfile(), EditionKind::Standalone, f.reader());
        ASSERT_GT(arranged.document().state().SnapLine, 0);
        EXPECT_NE(report::dumpDisplayPages(arranged.document().pages()), alone);
    }
    // Once the arranged window is gone, a new placed window composes exactly as the reference did,
    // so its snap line did not carry over.
    EXPECT_EQ(placed(), alone);
}
