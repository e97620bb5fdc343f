// The preview window's keys: paging from the page field and wherever the
// focus is, scrolling, the zoom box's items and the pop-up menu's short
// cuts.
#include "PrintFormFixture.h"
#include "PreviewDriver.h"
#include "support/TestLocale.h"

#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/report_view/OutlineView.h"
#include "platform/report_view/PageViewer.h"
#include "platform/report/Report.h"
#include "platform/report_view/PrinterDevice.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// Drives a preview window over a sample report with key presses, then checks the page, the scroll
// position, the zoom and the focus. A test builds its own Shown around m_sample's report and waits
// for executed() before it touches the viewer. Most keys go through press(), which is given no
// target widget, so the focus set beforehand is part of each case; the zoom tests send theirs
// straight to the box. Results are read back from the viewer, its scroll bars and the page field,
// which must agree on the page number. Functions ending in _data supply rows to the test of the
// same name.
class TestPreviewKeys : public PreviewTest
{
    Q_OBJECT

private Q_SLOTS:
    void keyboardPaging_data()
    {
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QString>("startAt");   // top, middle, bottom
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // A value of -1 stands for the last page; the test replaces it with pageCount(), which it
        // can ask only once the report has run.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("at");        // top, bottom, or an offset of steps from the middle

        // Plain ints, because Qt Test wants the streamed type to match the column type and these
        // columns are int. The keys are cast with int() for the same reason.
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        // A page a press, from wherever the page is scrolled, read from its top.
        QTest::newRow("PgDn at the bottom of page 3") << 3 << "bottom" << int(Qt::Key_PageDown) << none << 4 << "top";
        QTest::newRow("PgDn inside the page") << 3 << "middle" << int(Qt::Key_PageDown) << none << 4 << "top";
        // With no page to turn to, the key still moves the view: from the middle of page 6 to its
        // top. The row needs a sample of exactly six pages.
        QTest::newRow("PgDn on the last page") << 6 << "middle" << int(Qt::Key_PageDown) << none << 6 << "top";
        QTest::newRow("PgUp at the top of page 4") << 4 << "top" << int(Qt::Key_PageUp) << none << 3 << "top";
        QTest::newRow("PgUp inside the page") << 4 << "middle" << int(Qt::Key_PageUp) << none << 3 << "top";
        QTest::newRow("PgUp on the first page") << 1 << "middle" << int(Qt::Key_PageUp) << none << 1 << "top";
        QTest::newRow("Home") << 3 << "middle" << int(Qt::Key_Home) << none << 3 << "top";
        QTest::newRow("Ctrl+Home") << 3 << "middle" << int(Qt::Key_Home) << ctrl << 1 << "top";
        // Shift cancels the jump that Ctrl alone makes: the page stays 3 and the key acts like
        // plain Home. Ctrl+Shift+End below pairs with End in the same way.
        QTest::newRow("Ctrl+Shift+Home") << 3 << "middle" << int(Qt::Key_Home) << ctrlShift << 3 << "top";
        QTest::newRow("End") << 3 << "middle" << int(Qt::Key_End) << none << 3 << "bottom";
        // The jump to the last page lands on its top, unlike plain End, which goes to the bottom
        // of the current page.
        QTest::newRow("Ctrl+End") << 3 << "middle" << int(Qt::Key_End) << ctrl << -1 << "top";
        QTest::newRow("Ctrl+Shift+End") << 3 << "middle" << int(Qt::Key_End) << ctrlShift << 3 << "bottom";
        QTest::newRow("Down") << 3 << "middle" << int(Qt::Key_Down) << none << 3 << "+1";
        QTest::newRow("Up") << 3 << "middle" << int(Qt::Key_Up) << none << 3 << "-1";
    }
    // Puts the view at a known page and offset, sends one key, then compares page, page field and
    // scroll value with the row.
    void keyboardPaging()
    {
        QFETCH(int, startPage);
        QFETCH(QString, startAt);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        QFETCH(QString, at);

        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        // Enlarged so that ten steps either way stay inside the page.
        s.window.ppViewer1->setZoomPercentage(150);
        QScrollBar *v = s.vbar();
        // More than 40 steps in the range leaves about 20 on either side of the middle, so a
        // one-step move cannot be clamped and give a wrong value.
        QVERIFY2(v->maximum() > 40 * v->singleStep(), "the page must be taller than the view");
        // The page is chosen before the scroll position, since turning a page can itself move the
        // scroll bar.
        s.window.ppViewer1->gotoPage(startPage);
        const int middle = v->maximum() / 2;
        v->setValue(startAt == QLatin1String("top") ? 0 : startAt == QLatin1String("bottom") ? v->maximum() : middle);
        // An edit field normally uses Home and End for its text cursor, so the rows mean something
        // only if the page field really has the focus when the key arrives.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.window.NumEdit1));

        press(key, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(s.page(), page < 0 ? s.window.ppViewer1->pageCount() : page);
        QCOMPARE(s.window.NumEdit1->value(), double(s.page()));
        int expected;
        // With a maximum of 1000 and a step of 20 the middle is 500, so "+1" expects 520 and "-1"
        // expects 480; toInt() accepts the leading plus sign.
        if (at == QLatin1String("top"))
            expected = 0;
        else if (at == QLatin1String("bottom"))
            expected = v->maximum();
        else
            expected = middle + at.toInt() * v->singleStep();
        QCOMPARE(v->value(), expected);
    }

    // The paging keys turn one page a press wherever the focus is in the
    // window: the page field, the page itself after a click, the zoom box,
    // the outline panel.
    void pagingKeysWhereverTheFocusIs_data()
    {
        // Holds object names, which the test passes to findChild, so a renamed widget fails the
        // row at the null check.
        QTest::addColumn<QString>("focus");
        QTest::newRow("page field") << "NumEdit1";
        QTest::newRow("page, clicked") << "ppViewer1";
        QTest::newRow("zoom box") << "AdrockComboBox1";
        QTest::newRow("outline panel") << "ppOutline1";
    }
    // Gives the focus to one widget, then walks a fixed path through the pages: 1 to 3, back to 2,
    // to the last, and back to 1.
    void pagingKeysWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        s.window.ppViewer1->setZoomPercentage(150);
        // The outline row triggers Indice1 first, so that the panel passes the visibility check
        // below.
        if (focus == QLatin1String("ppOutline1"))
            s.window.Indice1->trigger();
        auto *target = s.window.findChild<QWidget *>(focus);
        QVERIFY(target && target->isVisible());
        // The page takes the focus from a real click. It goes to the viewport, the child of a
        // scroll area that receives the mouse events.
        if (focus == QLatin1String("ppViewer1"))
            QTest::mouseClick(s.window.ppViewer1->viewport(), Qt::LeftButton);
        else
            target->setFocus();
        // The focus may land on a child of the target, and isAncestorOf() is false for the widget
        // itself, so both cases are accepted.
        QTRY_VERIFY(target->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == target);
        // A combo box normally changes its item on Page Up, Page Down, Home and End; the index is
        // kept to show that none of these keys reached it.
        const int zoom = s.window.AdrockComboBox1->currentIndex();

        press(Qt::Key_PageDown);
        press(Qt::Key_PageDown);
        QCOMPARE(s.page(), 3);
        QCOMPARE(s.vbar()->value(), 0);
        press(Qt::Key_PageUp);
        QCOMPARE(s.page(), 2);
        press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(s.page(), s.window.ppViewer1->pageCount());
        press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(s.page(), 1);
        QCOMPARE(s.window.NumEdit1->value(), 1.0);
        // The keys went to paging, not to the zoom list.
        QCOMPARE(s.window.AdrockComboBox1->currentIndex(), zoom);
    }

    void arrowsScrollSideways()
    {
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        s.window.ppViewer1->setZoomPercentage(150);
        QScrollBar *h = s.hbar();
        // The test goes as far as step 3, so a range of more than 4 steps keeps the upper limit
        // out of the way.
        QVERIFY(h->maximum() > 4 * h->singleStep());
        h->setValue(2 * h->singleStep());
        press(Qt::Key_Right);
        QCOMPARE(h->value(), 3 * h->singleStep());
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(h->value(), h->singleStep());
        // The scroll bar keeps within its range.
        press(Qt::Key_Left);
        // The bar stood at one step: the press before this one brings it to 0, and this one must
        // leave it there.
        press(Qt::Key_Left);
        QCOMPARE(h->value(), 0);
    }

    // --- zoom ------------------------------------------------------------------------------

    void zoomItems_data()
    {
        QTest::addColumn<int>("item");
        // Stored as int and compared through int(), which spares registering the enum as a test
        // data type.
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("percent");   // 0: whatever the setting gives
        QTest::newRow("Largura da Página") << 0 << int(Zoom::PageWidth) << 0;
        QTest::newRow("Página Inteira") << 1 << int(Zoom::WholePage) << 0;
        // This item and "100%" further down lead to the same setting and percentage;
        // normalSizeEqualsHundredPercent() compares the resulting sizes as well.
        QTest::newRow("Tamanho Normal") << 2 << int(Zoom::Percentage) << 100;
        QTest::newRow("10%") << 3 << int(Zoom::Percentage) << 10;
        QTest::newRow("25%") << 4 << int(Zoom::Percentage) << 25;
        QTest::newRow("50%") << 5 << int(Zoom::Percentage) << 50;
        QTest::newRow("75%") << 6 << int(Zoom::Percentage) << 75;
        QTest::newRow("100%") << 7 << int(Zoom::Percentage) << 100;
        QTest::newRow("150%") << 8 << int(Zoom::Percentage) << 150;
    }
    void zoomItems()
    {
        QFETCH(int, item);
        QFETCH(int, setting);
        QFETCH(int, percent);
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        QComboBox *box = s.window.AdrockComboBox1;
        // Choose the item with the keyboard, as a user does.
        box->setFocus(Qt::TabFocusReason);
        // Starts on a neighbour so that a single arrow press makes the choice: item 0 is reached
        // from 1 with Up, item 5 from 4 with Down. QComboBox emits activated() for a key press but
        // not for setCurrentIndex().
        box->setCurrentIndex(item == 0 ? 1 : item - 1);
        QTest::keyClick(box, item == 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(box->currentIndex(), item);
        QCOMPARE(int(s.window.ppViewer1->zoomSetting()), setting);
        // Rows with 0 skip this check, as their percentage depends on the size of the view.
        if (percent)
            QCOMPARE(s.window.ppViewer1->zoomPercentage(), percent);
        // Choosing an item hands the focus back to the page field, so a test that picks a second
        // item has to focus the box again.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.window.NumEdit1));
    }

    void normalSizeEqualsHundredPercent()
    {
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        QComboBox *box = s.window.AdrockComboBox1;
        box->setFocus(Qt::TabFocusReason);
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Down);   // "Tamanho Normal"
        const double normal = s.window.ppViewer1->zoomFactor();
        const QSize normalPage = s.window.ppViewer1->pageSizePixels();
        box->setFocus(Qt::TabFocusReason);
        // Index 6 is "75%", so one Down press lands on index 7, "100%".
        box->setCurrentIndex(6);
        QTest::keyClick(box, Qt::Key_Down);   // "100%"
        // QCOMPARE allows a tiny rounding difference between doubles, while the page sizes in
        // pixels must match exactly.
        QCOMPARE(s.window.ppViewer1->zoomFactor(), normal);
        QCOMPARE(s.window.ppViewer1->pageSizePixels(), normalPage);
        // Showing the window selects the first item without zooming.
        s.window.hide();
        s.window.show();
        // The box now shows item 0 while the viewer keeps its percentage, so the box's index alone
        // does not tell the current zoom.
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(s.window.ppViewer1->zoomSetting(), Zoom::Percentage);
    }

    // --- short cuts, wherever the focus is --------------------------------------------------------

    void shortcuts_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Either "closed", "printed", or the object name of the widget that must end up with the
        // focus.
        QTest::addColumn<QString>("effect");
        const int ctrl = Qt::ControlModifier;
        // Crosses three focus widgets with four short cuts, giving twelve rows.
        for (const char *focus : {"NumEdit1", "AdrockComboBox1", "ppViewer1"}) {
            QTest::addRow("Escape in %s", focus) << focus << int(Qt::Key_Escape) << 0 << "closed";
            QTest::addRow("Ctrl+P in %s", focus) << focus << int(Qt::Key_P) << ctrl << "printed";
            QTest::addRow("Ctrl+G in %s", focus) << focus << int(Qt::Key_G) << ctrl << "NumEdit1";
            QTest::addRow("Ctrl+Z in %s", focus) << focus << int(Qt::Key_Z) << ctrl << "AdrockComboBox1";
        }
    }
    // Runs one short cut from one focus widget and checks its effect, and also that the window
    // stays open unless the effect is "closed".
    void shortcuts()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);

        int printed = 0;
        rpt::devices::setPrinterHook([&](QPrinter &, bool) {
            // Counting in the hook shows that printing was asked for exactly once, without a
            // dialog or a printer.
            ++printed;
            return false;   // the user cancels the print dialog
        });
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        auto *target = s.window.findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);

        press(key, Qt::KeyboardModifiers(modifiers));
        // The hook refers to the local counter, so it is removed before the checks, which leave
        // the function when they fail.
        rpt::devices::setPrinterHook(nullptr);

        if (effect == QLatin1String("closed")) {
            QVERIFY(!s.window.isVisible());
        } else if (effect == QLatin1String("printed")) {
            QCOMPARE(printed, 1);
            QVERIFY(s.window.isVisible());
        } else {
            // For Ctrl+G in the page field and Ctrl+Z in the zoom box the target already has the
            // focus, so those rows check that it is kept.
            QCOMPARE(QApplication::focusWidget(), s.window.findChild<QWidget *>(effect));
            QCOMPARE(printed, 0);
            QVERIFY(s.window.isVisible());
        }
        // Opening the preview accounts for the single run; no short cut may generate the report
        // again, not even a cancelled print.
        QCOMPARE(m_sample->runs, 1);
    }
};

QTEST_MAIN(TestPreviewKeys)
#include "tst_preview_keys.moc"
