// The preview window: how it looks, generation on the first focus of the
// page field, the page field, failures while the run lays out, the outline
// panel, Escape, and printing the pages shown.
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

class TestPreview : public PreviewTest
{
    Q_OBJECT

private Q_SLOTS:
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
