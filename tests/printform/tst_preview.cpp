// The preview window: generation on the first focus of the page field,
// paging, the page field, keyboard paging, zoom, the status line and the
// pop-up menu's short cuts.
#include "PrintFormFixture.h"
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

namespace {

using Zoom = rpt::PageViewer::ZoomSetting;

// A preview window shown the way Execute shows it, but not modal, so the
// test can drive it.
struct Shown
{
    TF_Preview window;
    // `firstPagesMs`: how long the run lays out before its first page
    // shows; `prepare` runs before the window shows.
    explicit Shown(rpt::Report *report, int firstPagesMs = 300, const std::function<void(TF_Preview &)> &prepare = {})
    {
        window.ppViewer1->setReport(report);
        window.ppViewer1->setFirstPagesTime(firstPagesMs);
        if (prepare)
            prepare(window);
        window.setWindowState(Qt::WindowMaximized);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the preview window did not become active");
    }
    QScrollBar *vbar() const { return window.ppViewer1->verticalScrollBar(); }
    QScrollBar *hbar() const { return window.ppViewer1->horizontalScrollBar(); }
    int page() const { return window.ppViewer1->absolutePageNo(); }
};

// Keys go where the user's keys go: to the focused control.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), mods);
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<SampleReport> m_sample;   // six pages

private Q_SLOTS:
    void initTestCase()
    {
        useBrazilianLocale();
        m_db = std::make_unique<DbFixture>();
        m_sample = std::make_unique<SampleReport>(220);
    }
    void cleanupTestCase()
    {
        m_sample.reset();
        m_db.reset();
    }
    void init() { m_sample->runs = 0; }

    void windowLooksAsDesigned()
    {
        TF_Preview w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Visualização"));
        QCOMPARE(w.B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(w.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
        QCOMPARE(w.B_Imprime->text(), QStringLiteral("&Imprime"));
        QCOMPARE(w.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
        QCOMPARE(w.B_Sair->size(), QSize(65, 50));
        // Saving waits for the last page.
        QCOMPARE(w.B_Exporta->text(), QStringLiteral("E&xporta"));
        QVERIFY(!w.B_Exporta->isEnabled() && !w.Exporta1->isEnabled());
        QCOMPARE(w.ToolBar1->height(), 55);
        QCOMPARE(w.Label2->text(), QStringLiteral("Paginação"));
        QCOMPARE(w.Label3->text(), QStringLiteral("Zoom"));
        QCOMPARE(w.SpeedButton3->toolTip(), QStringLiteral("Primeira página"));
        QCOMPARE(w.SpeedButton4->toolTip(), QStringLiteral("Página anterior"));
        QCOMPARE(w.SpeedButton5->toolTip(), QStringLiteral("Próxima página"));
        QCOMPARE(w.SpeedButton6->toolTip(), QStringLiteral("Última página"));
        QCOMPARE(w.SpeedButton3->size(), QSize(25, 25));
        QCOMPARE(w.NumEdit1->size(), QSize(34, 24));
        QCOMPARE(w.NumEdit1->toolTip(), QStringLiteral("Ir para a página ..."));
        QCOMPARE(w.NumEdit1->decimals(), 0);
        QCOMPARE(w.NumEdit1->value(), 1.0);
        QVERIFY(w.NumEdit1->font().bold());
        QCOMPARE(w.AdrockComboBox1->toolTip(), QStringLiteral("Zoom"));
        // 124 px at least, and never narrower than its longest item.
        QVERIFY(w.AdrockComboBox1->width() >= 124);
        QVERIFY(w.AdrockComboBox1->width() >= w.AdrockComboBox1->sizeHint().width());
        const QStringList items{"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%",
                                "50%", "75%", "100%", "150%"};
        QCOMPARE(w.AdrockComboBox1->count(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(w.AdrockComboBox1->itemText(i), items[i]);
        QCOMPARE(w.L_Status->text(), QStringLiteral("..."));
        QVERIFY(w.L_Status->font().bold());
        QCOMPARE(w.Panel1->height(), 15);
        QCOMPARE(w.ppViewer1->deadSpace(), 30);
        QCOMPARE(w.ppViewer1->zoomSetting(), Zoom::PageWidth);

        // The pop-up menu, in order, with its short cuts.
        const QList<QAction *> actions = w.PopupMenu1->actions();
        QCOMPARE(actions.size(), 8);
        QCOMPARE(actions[0], w.Imprime1);
        QCOMPARE(w.Imprime1->text(), QStringLiteral("Imprime"));
        QCOMPARE(w.Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(actions[1], w.Exporta1);
        QCOMPARE(w.Exporta1->text(), QStringLiteral("Exporta ..."));
        QCOMPARE(w.Exporta1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(actions[2]->isSeparator());
        QCOMPARE(w.Irparapgina1->text(), QStringLiteral("Ir para página ..."));
        QCOMPARE(w.Irparapgina1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(w.Zoom1->text(), QStringLiteral("Zoom"));
        QCOMPARE(w.Zoom1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(actions[5], w.Indice1);
        QCOMPARE(w.Indice1->text(), QStringLiteral("Índice"));
        QCOMPARE(w.Indice1->shortcut(), QKeySequence(Qt::Key_F9));
        QVERIFY(actions[6]->isSeparator());
        QCOMPARE(actions[7], w.Sair1);
        QCOMPARE(w.Sair1->text(), QStringLiteral("Sair"));
        QCOMPARE(w.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));

        // The page field comes first in tab order, then the zoom box.
        QList<QWidget *> tabOrder;
        for (QWidget *x = w.nextInFocusChain(); x != &w; x = x->nextInFocusChain())
            if (x->focusPolicy() & Qt::TabFocus)
                tabOrder << x;
        QVERIFY(tabOrder.size() >= 2);
        QCOMPARE(tabOrder[0], static_cast<QWidget *>(w.NumEdit1));
        QCOMPARE(tabOrder[1], static_cast<QWidget *>(w.AdrockComboBox1));
    }

    // Execute shows the window maximised and modal; the first focus of the
    // page field generates the report; Escape closes the window.
    void executeShowsTheReportModally()
    {
        TF_Preview w;
        bool maximized = false, modal = false, generated = false;
        QString status;
        whenModal<TF_Preview>([&](TF_Preview *p) {
            generated = QTest::qWaitFor([p] { return p->executed(); }, 10000);
            maximized = p->isMaximized();
            modal = p->isModal();
            status = p->L_Status->text();
            press(Qt::Key_Escape);
            if (p->isVisible())
                p->close();
        });
        w.Execute(m_sample->report.get());
        QVERIFY(maximized);
        QVERIFY(modal);
        QVERIFY(generated);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.ppViewer1->report(), m_sample->report.get());
        QCOMPARE(m_sample->runs, 1);
        QCOMPARE(status, QStringLiteral("Página 1 de %1").arg(w.ppViewer1->pageCount()));
    }

    void generatesOnceOnTheFirstFocus()
    {
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.window.NumEdit1));
        QCOMPARE(m_sample->runs, 1);
        QVERIFY(s.window.ppViewer1->pageCount() >= 5);
        QCOMPARE(s.window.AdrockComboBox1->currentIndex(), 0);

        // Away and back: no second run.
        s.window.AdrockComboBox1->setFocus(Qt::TabFocusReason);
        s.window.NumEdit1->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.window.NumEdit1));
        QCOMPARE(m_sample->runs, 1);

        // Shown again, the window generates again.
        s.window.hide();
        s.window.AdrockComboBox1->setCurrentIndex(4);
        s.window.show();
        QApplication::setActiveWindow(&s.window);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QCOMPARE(s.window.AdrockComboBox1->currentIndex(), 0);
        s.window.AdrockComboBox1->setFocus(Qt::TabFocusReason);
        s.window.NumEdit1->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(m_sample->runs, 2);
    }

    // A query that fails while generating reaches the handler; the next
    // focus of the page field tries again.
    void failedGenerationIsRetried()
    {
        ErrorLog errors;
        SampleReport broken(10);
        broken.query->setSqlText(QStringLiteral("select * from tabela_que_nao_existe"));
        Shown s(broken.report.get());
        QTRY_COMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages[0].contains(QStringLiteral("tabela_que_nao_existe")));
        QVERIFY(!s.window.executed());
        QVERIFY(s.window.isVisible());

        broken.query->setSqlText(SampleReport::sql(10));
        s.window.AdrockComboBox1->setFocus(Qt::TabFocusReason);
        s.window.NumEdit1->setFocus(Qt::TabFocusReason);
        QVERIFY(s.window.executed());
        QCOMPARE(s.window.ppViewer1->pageCount(), 1);
        QCOMPARE(errors.messages.size(), 1);
    }

    // The page field and the status line follow every page change.
    void pageFieldFollowsThePage()
    {
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        const int count = s.window.ppViewer1->pageCount();
        const struct
        {
            QToolButton *button;
            int page;
        } steps[] = {
            {s.window.SpeedButton5, 2}, {s.window.SpeedButton5, 3}, {s.window.SpeedButton6, count},
            {s.window.SpeedButton4, count - 1}, {s.window.SpeedButton3, 1}, {s.window.SpeedButton4, 1},
        };
        for (const auto &step : steps) {
            QTest::mouseClick(step.button, Qt::LeftButton);
            QCOMPARE(s.page(), step.page);
            QCOMPARE(s.window.NumEdit1->value(), double(step.page));
            QCOMPARE(s.window.L_Status->text(), QStringLiteral("Página %1 de %2").arg(step.page).arg(count));
        }
        // Typing a page and Enter goes there.
        s.window.NumEdit1->setFocus();
        QTest::keyClicks(s.window.NumEdit1, QStringLiteral("4"));
        press(Qt::Key_Return);
        QCOMPARE(s.page(), 4);
        // Leaving the field goes to the typed page as well.
        s.window.NumEdit1->selectAll();
        QTest::keyClicks(s.window.NumEdit1, QStringLiteral("2"));
        press(Qt::Key_Tab);
        QCOMPARE(s.page(), 2);
        QCOMPARE(s.window.NumEdit1->value(), 2.0);
    }

    // A page number that is not whole fails the conversion: the handler
    // gets the error and the viewer stays where it was.
    void fractionalPageNumberFails()
    {
        ErrorLog errors;
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        QTest::mouseClick(s.window.SpeedButton5, Qt::LeftButton);
        s.window.NumEdit1->setText(QStringLiteral("3,5"));
        press(Qt::Key_Return);
        QCOMPARE(errors.messages, QStringList{QStringLiteral("'3,5' não é um valor inteiro válido")});
        QCOMPARE(s.page(), 2);
        press(Qt::Key_Tab);
        QCOMPARE(errors.messages.size(), 2);
        QCOMPARE(s.page(), 2);
        QVERIFY(s.window.isVisible());
    }

    // A run that fails after its first page showed: the window empties, the
    // handler gets the error, and the next focus of the page field runs the
    // report again.
    void failureAfterTheFirstPage()
    {
        ErrorLog errors;
        SampleReport sample(220);
        sample.report->detail().beforePrint = [q = sample.query.get()] {
            if (q->value(QStringLiteral("numero")).toInt() == 150)
                throw std::runtime_error("falha na linha 150");
        };
        QStringList statuses;
        Shown s(sample.report.get(), 0, [&](TF_Preview &w) {
            connect(w.ppViewer1, &rpt::PageViewer::statusChanged, this, [&](const QString &text) { statuses << text; });
        });

        QTRY_COMPARE(errors.messages, QStringList{QStringLiteral("falha na linha 150")});
        // The first page showed while the rest was laid out.
        QVERIFY2(statuses.contains(QStringLiteral("Página 1 de 1 (gerando...)")), qPrintable(statuses.join(QLatin1Char('|'))));
        QVERIFY(!s.window.executed());
        QCOMPARE(s.window.ppViewer1->pageCount(), 0);
        QCOMPARE(s.window.L_Status->text(), QString());
        QVERIFY(s.window.isVisible());

        sample.report->detail().beforePrint = {};
        s.window.AdrockComboBox1->setFocus(Qt::TabFocusReason);
        s.window.NumEdit1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(s.window.executed());
        QTRY_VERIFY(!s.window.ppViewer1->isGenerating());
        QCOMPARE(sample.runs, 2);
        QCOMPARE(s.window.L_Status->text(), QStringLiteral("Página 1 de %1").arg(s.window.ppViewer1->pageCount()));
        QCOMPARE(errors.messages.size(), 1);
    }

    // --- keyboard paging in the page field ----------------------------------------------

    void keyboardPaging_data()
    {
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QString>("startAt");   // top, middle, bottom
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("at");        // top, bottom, or an offset of steps from the middle

        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        // A page a press, from wherever the page is scrolled, read from its top.
        QTest::newRow("PgDn at the bottom of page 3") << 3 << "bottom" << int(Qt::Key_PageDown) << none << 4 << "top";
        QTest::newRow("PgDn inside the page") << 3 << "middle" << int(Qt::Key_PageDown) << none << 4 << "top";
        QTest::newRow("PgDn on the last page") << 6 << "middle" << int(Qt::Key_PageDown) << none << 6 << "top";
        QTest::newRow("PgUp at the top of page 4") << 4 << "top" << int(Qt::Key_PageUp) << none << 3 << "top";
        QTest::newRow("PgUp inside the page") << 4 << "middle" << int(Qt::Key_PageUp) << none << 3 << "top";
        QTest::newRow("PgUp on the first page") << 1 << "middle" << int(Qt::Key_PageUp) << none << 1 << "top";
        QTest::newRow("Home") << 3 << "middle" << int(Qt::Key_Home) << none << 3 << "top";
        QTest::newRow("Ctrl+Home") << 3 << "middle" << int(Qt::Key_Home) << ctrl << 1 << "top";
        QTest::newRow("Ctrl+Shift+Home") << 3 << "middle" << int(Qt::Key_Home) << ctrlShift << 3 << "top";
        QTest::newRow("End") << 3 << "middle" << int(Qt::Key_End) << none << 3 << "bottom";
        QTest::newRow("Ctrl+End") << 3 << "middle" << int(Qt::Key_End) << ctrl << -1 << "top";
        QTest::newRow("Ctrl+Shift+End") << 3 << "middle" << int(Qt::Key_End) << ctrlShift << 3 << "bottom";
        QTest::newRow("Down") << 3 << "middle" << int(Qt::Key_Down) << none << 3 << "+1";
        QTest::newRow("Up") << 3 << "middle" << int(Qt::Key_Up) << none << 3 << "-1";
    }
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
        QVERIFY2(v->maximum() > 40 * v->singleStep(), "the page must be taller than the view");
        s.window.ppViewer1->gotoPage(startPage);
        const int middle = v->maximum() / 2;
        v->setValue(startAt == QLatin1String("top") ? 0 : startAt == QLatin1String("bottom") ? v->maximum() : middle);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.window.NumEdit1));

        press(key, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(s.page(), page < 0 ? s.window.ppViewer1->pageCount() : page);
        QCOMPARE(s.window.NumEdit1->value(), double(s.page()));
        int expected;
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
        QTest::addColumn<QString>("focus");
        QTest::newRow("page field") << "NumEdit1";
        QTest::newRow("page, clicked") << "ppViewer1";
        QTest::newRow("zoom box") << "AdrockComboBox1";
        QTest::newRow("outline panel") << "ppOutline1";
    }
    void pagingKeysWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        s.window.ppViewer1->setZoomPercentage(150);
        if (focus == QLatin1String("ppOutline1"))
            s.window.Indice1->trigger();
        auto *target = s.window.findChild<QWidget *>(focus);
        QVERIFY(target && target->isVisible());
        if (focus == QLatin1String("ppViewer1"))
            QTest::mouseClick(s.window.ppViewer1->viewport(), Qt::LeftButton);
        else
            target->setFocus();
        QTRY_VERIFY(target->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == target);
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
        QVERIFY(h->maximum() > 4 * h->singleStep());
        h->setValue(2 * h->singleStep());
        press(Qt::Key_Right);
        QCOMPARE(h->value(), 3 * h->singleStep());
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(h->value(), h->singleStep());
        // The scroll bar keeps within its range.
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(h->value(), 0);
    }

    // --- zoom ------------------------------------------------------------------------------

    void zoomItems_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("percent");   // 0: whatever the setting gives
        QTest::newRow("Largura da Página") << 0 << int(Zoom::PageWidth) << 0;
        QTest::newRow("Página Inteira") << 1 << int(Zoom::WholePage) << 0;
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
        box->setCurrentIndex(item == 0 ? 1 : item - 1);
        QTest::keyClick(box, item == 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(box->currentIndex(), item);
        QCOMPARE(int(s.window.ppViewer1->zoomSetting()), setting);
        if (percent)
            QCOMPARE(s.window.ppViewer1->zoomPercentage(), percent);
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
        box->setCurrentIndex(6);
        QTest::keyClick(box, Qt::Key_Down);   // "100%"
        QCOMPARE(s.window.ppViewer1->zoomFactor(), normal);
        QCOMPARE(s.window.ppViewer1->pageSizePixels(), normalPage);
        // Showing the window selects the first item without zooming.
        s.window.hide();
        s.window.show();
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(s.window.ppViewer1->zoomSetting(), Zoom::Percentage);
    }

    // --- short cuts, wherever the focus is --------------------------------------------------------

    void shortcuts_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        const int ctrl = Qt::ControlModifier;
        for (const char *focus : {"NumEdit1", "AdrockComboBox1", "ppViewer1"}) {
            QTest::addRow("Escape in %s", focus) << focus << int(Qt::Key_Escape) << 0 << "closed";
            QTest::addRow("Ctrl+P in %s", focus) << focus << int(Qt::Key_P) << ctrl << "printed";
            QTest::addRow("Ctrl+G in %s", focus) << focus << int(Qt::Key_G) << ctrl << "NumEdit1";
            QTest::addRow("Ctrl+Z in %s", focus) << focus << int(Qt::Key_Z) << ctrl << "AdrockComboBox1";
        }
    }
    void shortcuts()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);

        int printed = 0;
        rpt::devices::setPrinterHook([&](QPrinter &, bool) {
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
        rpt::devices::setPrinterHook(nullptr);

        if (effect == QLatin1String("closed")) {
            QVERIFY(!s.window.isVisible());
        } else if (effect == QLatin1String("printed")) {
            QCOMPARE(printed, 1);
            QVERIFY(s.window.isVisible());
        } else {
            QCOMPARE(QApplication::focusWidget(), s.window.findChild<QWidget *>(effect));
            QCOMPARE(printed, 0);
            QVERIFY(s.window.isVisible());
        }
        QCOMPARE(m_sample->runs, 1);
    }

    // The outline panel: hidden when the window opens, F9 (wherever the
    // focus is) and the menu show and hide it; a node goes to its page.
    void outlinePanel()
    {
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        rpt::OutlineView *tree = s.window.ppOutline1;
        QVERIFY(!tree->isVisible());
        QVERIFY(!s.window.Indice1->isChecked());
        const int count = s.window.ppViewer1->pageCount();

        press(Qt::Key_F9);
        QVERIFY(tree->isVisible());
        QVERIFY(s.window.Indice1->isChecked());
        QTRY_VERIFY(tree->width() >= 120);
        QVERIFY(s.window.ppViewer1->width() > tree->width());
        // No group asks for nodes: one node per page.
        QCOMPARE(tree->topLevelItemCount(), count);
        QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Página 4"));

        QTreeWidgetItem *node = tree->topLevelItem(3);
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        QCOMPARE(s.page(), 4);
        QCOMPARE(s.window.NumEdit1->value(), 4.0);
        QCOMPARE(s.window.L_Status->text(), QStringLiteral("Página 4 de %1").arg(count));

        // F9 with the focus in the panel hides it; the menu shows it again.
        tree->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_F9);
        QVERIFY(!tree->isVisible());
        s.window.Indice1->trigger();
        QVERIFY(tree->isVisible());
        s.window.Indice1->trigger();
        QVERIFY(!tree->isVisible());
        QCOMPARE(m_sample->runs, 1);
    }

    // A group node goes to the group's header, scrolled to the top of the
    // view; its pages follow under it.
    void outlineGroupNode()
    {
        rpt::MemoryPipeline rows({QStringLiteral("G"), QStringLiteral("NOME"), QStringLiteral("N")});
        for (int i = 0; i < 300; ++i)
            rows.addRow({QVariant(i / 100), QVariant(QStringLiteral("Fornecedor %1").arg(i / 100 + 1)), QVariant(i)});
        rpt::Report report;
        report.pipeline = &rows;
        report.pageHeader().height = 10;
        rpt::Group &g = report.addGroup(QStringLiteral("G"));
        g.setOutline(QStringLiteral("NOME"));
        g.header().height = 8;
        g.header().addDBText(QStringLiteral("NOME"), {0, 1, 100, 5});
        report.detail().height = 5;
        report.detail().addDBText(QStringLiteral("N"), {0, 0.5, 30, 4});

        Shown s(&report);
        QTRY_VERIFY(s.window.executed());
        s.window.Indice1->trigger();
        rpt::OutlineView *tree = s.window.ppOutline1;
        QTRY_VERIFY(tree->width() >= 120);
        QCOMPARE(tree->topLevelItemCount(), 3);
        QTreeWidgetItem *second = tree->topLevelItem(1);
        QCOMPARE(second->text(0), QStringLiteral("Fornecedor 2"));
        QVERIFY(second->childCount() >= 1);
        QCOMPARE(second->child(0)->text(0), QStringLiteral("Página %1").arg(rpt::OutlineView::pageOf(second) + 1));
        const double y = rpt::OutlineView::yOf(second);
        QVERIFY(y > 20);   // the second group starts below the first

        // From the last page, so that the click is what brings the page.
        s.window.ppViewer1->lastPage();
        QVERIFY(s.page() != rpt::OutlineView::pageOf(second) + 1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(second).center());
        QCOMPARE(s.page(), rpt::OutlineView::pageOf(second) + 1);
        QScrollBar *v = s.vbar();
        const double pxPerMm = s.window.ppViewer1->pageSizePixels().height() / report.page.pageHeight();
        QCOMPARE(v->value(), std::min(v->maximum(), s.window.ppViewer1->deadSpace() + int(std::lround(y * pxPerMm))));
        QVERIFY(v->value() > 0);
    }

    // Escape while the zoom list is open closes the list, not the window;
    // the next Escape closes the window.
    void escapeClosesAnOpenListFirst()
    {
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        QComboBox *box = s.window.AdrockComboBox1;
        box->setFocus(Qt::OtherFocusReason);
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        const int before = box->currentIndex();
        // Keys as the window system delivers them: to the window, which
        // hands them to the open list.
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Down);
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QVERIFY(s.window.isVisible());
        QCOMPARE(box->currentIndex(), before);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        press(Qt::Key_Escape);
        QVERIFY(!s.window.isVisible());
    }

    void printButtonPrintsTheShownPages()
    {
        int printed = 0;
        bool dialogWanted = false;
        rpt::devices::setPrinterHook([&](QPrinter &, bool wanted) {
            ++printed;
            dialogWanted = wanted;
            return false;
        });
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        QTest::mouseClick(s.window.B_Imprime, Qt::LeftButton);
        rpt::devices::setPrinterHook(nullptr);
        QCOMPARE(printed, 1);
        QVERIFY(dialogWanted);
        QTest::mouseClick(s.window.B_Sair, Qt::LeftButton);
        QVERIFY(!s.window.isVisible());
    }

    // A picture of the window with a sample page, for a person to look at.
    void screenshot()
    {
        Shown s(m_sample->report.get());
        QTRY_VERIFY(s.window.executed());
        QTest::mouseClick(s.window.SpeedButton5, Qt::LeftButton);
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("preview.png"));
        QVERIFY(s.window.grab().save(file));
        qInfo("screenshot: %s", qPrintable(file));
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
