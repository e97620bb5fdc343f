// The report window itself: controls, captions, positions, tab order, the
// defaults on show, the radio groups, and the lookups that F3 and the lookup
// buttons open.
#include "ReportFormFixture.h"
#include "ShownForm.h"

#include "forms/DateEdit.h"
#include "forms/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/Query.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;

// A shown, active window (so focus changes run the exit checks).
// Selects the grid row whose `column` shows `value`, then OK.
bool acceptRow(TF_PesquisaGlobal5 *dlg, int column, const QString &value)
{
    // Scans from the top and takes the first match, so duplicates further down are never reached.
    // When nothing matches it returns false without pressing OK, and the caller must check the
    // result.
    QTableView *grid = dlg->grid();
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QModelIndex index = grid->model()->index(r, column);
        const QString text = grid->model()->data(index, Qt::DisplayRole).toString();
        // The grid shows codes with thousands dots, so the text is compared both as shown and with
        // its dots removed. A cell reading "1.003" thus matches the value "1003", while a name
        // matches by its full text.
        if (text == value || QString(text).remove(u'.') == value) {
            // The row has to be current before OK is pressed, since OK stands for the grid's
            // current choice.
            grid->setCurrentIndex(index);
            dlg->B_OKClick();
            return true;
        }
    }
    return false;
}

QStringList gridColumn(TF_PesquisaGlobal5 *dlg, int column)
{
    // Returns the cells as displayed, thousands dots included, in grid order. A caller that wants
    // plain numbers removes the dots itself, as purchaseOrderStatement does.
    QStringList out;
    QAbstractItemModel *m = dlg->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, column), Qt::DisplayRole).toString();
    return out;
}

} // namespace

// The base class supplies the db connection used here. Tests that depend on focus, visibility or
// the defaults on show go through shownForm(). Tests of fixed properties (controls, captions,
// fieldKinds, radioGroups) build a bare Form that is never shown, so they see the state the
// constructor leaves.
class TstSaForm : public ReportFormTest
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. It puts the
    // session back on company 1 after defaultCompany has changed it, and the statements expected
    // in f3OpensLookup rely on that company.
    void init() { db->setSessionCompany(1); }

    void window()
    {
        auto f = shownForm();
        QCOMPARE(f->windowTitle(), QStringLiteral("Relatório de Acompanhamento de Adiantamentos a Fornecedores"));
        QCOMPARE(f->size(), QSize(507, 382));
        QCOMPARE(f->B_Visualiza->text(), QStringLiteral("&Visualiza"));
        QCOMPARE(f->B_Visualiza->toolTip(), QStringLiteral("Exibir o relatório em vídeo"));
        QCOMPARE(f->B_Imprime->text(), QStringLiteral("&Imprime"));
        QCOMPARE(f->B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
        QCOMPARE(f->B_Sair->text(), QStringLiteral("&Sair"));
        // The export and send buttons exist as members but stay hidden in this report, so they are
        // tested for visibility and not for absence.
        QVERIFY(!f->B_Exportar->isVisible());
        QVERIFY(!f->B_Envia->isVisible());
        // Every control lies inside the client area, below the tool bar.
        for (QWidget *w : f->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden children are passed over because their place has no effect on what the user
            // sees. The tool bar itself is skipped since it lies above the area being checked.
            if (w == f->Panel_ToolBar || !w->isVisible())
                continue;
            // geometry() counts from the parent widget, which is why the loop takes direct
            // children only. Controls nested in a panel would give coordinates that can't be
            // compared with this rectangle.
            QVERIFY2(QRect(0, f->Panel_ToolBar->height(), 507, 382).contains(w->geometry()), qPrintable(w->objectName()));
        }
    }

    void controls_data()
    {
        // A negative x or y, or a width of 0 or less, means that the value is not checked. The row
        // "option panel" with QRect(-1, 257, -1, 0) therefore tests nothing but y = 257 and that
        // the widget exists.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");   // x, y, width; height unchecked
        QTest::addColumn<QString>("caption");
        QTest::newRow("company") << "DBLookupComboBox1" << QRect(125, 65, 311, 0) << "";
        QTest::newRow("first day") << "cxDateEdit1" << QRect(125, 90, 113, 0) << "";
        QTest::newRow("' a '") << "Label4" << QRect(244, 90, -1, 0) << " a ";
        QTest::newRow("last day") << "cxDateEdit2" << QRect(263, 90, 113, 0) << "";
        QTest::newRow("supplier") << "edtFornecedor" << QRect(125, 114, 67, 0) << "";
        QTest::newRow("commitment") << "NumEdit2" << QRect(125, 139, 67, 0) << "";
        QTest::newRow("sales order") << "edtOrdemVenda" << QRect(125, 163, 67, 0) << "";
        QTest::newRow("order year") << "edtAnoOrdemCompra" << QRect(125, 186, 38, 0) << "";
        QTest::newRow("order number") << "edtNumeroOrdemCompra" << QRect(164, 186, 59, 0) << "";
        QTest::newRow("base date") << "cxDateEdit3" << QRect(124, 210, 113, 0) << "";
        QTest::newRow("pending") << "cxCheckBox1" << QRect(125, 235, -1, 0) << "Pendentes";
        QTest::newRow("settled") << "cxCheckBox2" << QRect(212, 235, -1, 0) << "Compensados";
        QTest::newRow("option panel") << "pnlopcao" << QRect(-1, 257, -1, 0) << "";
        // With all three numbers at -1 this row checks just the name and the caption. The button
        // sits inside pnlopcao, so its x and y would count from the panel and not from the form.
        QTest::newRow("analytic") << "cxRadioButton1" << QRect(-1, -1, -1, 0) << "Analítico";
        QTest::newRow("synthetic") << "cxRadioButton2" << QRect(93, -1, -1, 0) << "Sintético";
        QTest::newRow("alphabetic") << "rbOrdenacaoAlfabetica" << QRect(125, 286, -1, 0) << "Alfabética";
        QTest::newRow("numeric") << "rbOrdenacaoNumerica" << QRect(217, 286, -1, 0) << "Numérica";
        QTest::newRow("network") << "CheckBoxFiltraRede" << QRect(125, 317, 315, 0)
                                 << "Utiliza Filtro de Fornecedores em Rede";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        Form f;
        // The lookup is by objectName, so the object names are part of what these tests fix:
        // renaming a control breaks its row even when the window looks the same.
        auto *w = f.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        if (geometry.x() >= 0)
            QCOMPARE(w->x(), geometry.x());
        if (geometry.y() >= 0)
            QCOMPARE(w->y(), geometry.y());
        if (geometry.width() > 0)
            QCOMPARE(w->width(), geometry.width());
        // Captions are compared for buttons, check boxes, radio buttons and labels. For edits,
        // date fields, the combo and the panel both casts give null, and the empty caption in
        // their rows is not tested.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(b->text(), caption);
        if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), caption);
    }

    // Each caption stands right-aligned just left of its field, on its row.
    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");
        QTest::newRow("Empresa") << "Empresa" << "DBLookupComboBox1";
        QTest::newRow("Período") << "Período" << "cxDateEdit1";
        QTest::newRow("Fornecedor") << "Fornecedor" << "edtFornecedor";
        QTest::newRow("Conta Contábil") << "Conta Contábil" << "NumEdit2";
        QTest::newRow("Ordem de Venda") << "Ordem de Venda" << "edtOrdemVenda";
        QTest::newRow("Ordem de Compra") << "Ordem de Compra" << "edtAnoOrdemCompra";
        QTest::newRow("Data Base") << "Data Base" << "cxDateEdit3";
        QTest::newRow("Adiantamentos") << "Adiantamentos" << "cxCheckBox1";
        QTest::newRow("Opção") << "Opção" << "cxRadioButton1";
        QTest::newRow("Ordenação") << "Ordenação" << "rbOrdenacaoAlfabetica";
    }
    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, field);
        Form f;
        QLabel *label = nullptr;
        // The loop runs to the end without a break, so if two labels carried the same text the
        // last one found would be measured.
        for (QLabel *l : f.findChildren<QLabel *>())
            if (l->text() == caption)
                label = l;
        QVERIFY2(label, qPrintable(caption));
        auto *w = f.findChild<QWidget *>(field);
        // mapTo turns the field's position into form coordinates. Without it the row "Opção" would
        // compare the label with a position inside pnlopcao, where cxRadioButton1 lives.
        const QRect fieldRect(w->mapTo(&f, QPoint(0, 0)), w->size());
        QVERIFY(label->alignment() & Qt::AlignRight);
        // QRect::right() is the last pixel inside the rectangle, so the two checks together allow
        // a distance of 1 to 12. For a field at x = 125 the label must end between 113 and 124.
        QVERIFY(label->geometry().right() < fieldRect.left());
        QVERIFY(label->geometry().right() >= fieldRect.left() - 12);
        // Centres are compared, not tops, because a label and its field differ in height. Up to 4
        // pixels of difference still count as the same row.
        QVERIFY(qAbs(label->geometry().center().y() - fieldRect.center().y()) <= 4);
    }

    // Follows Qt's focus chain from the company box and notes the expected names in the order they
    // are first met. Other widgets on the chain, such as inner edits or buttons, are passed over,
    // so adding one does not fail the test, but swapping two listed fields does.
    void tabOrder()
    {
        auto f = shownForm();
        const QStringList expected{"DBLookupComboBox1", "cxDateEdit1", "cxDateEdit2", "edtFornecedor", "NumEdit2",
                                   "edtOrdemVenda", "edtAnoOrdemCompra", "edtNumeroOrdemCompra", "cxDateEdit3",
                                   "cxCheckBox1", "cxCheckBox2", "cxRadioButton1", "cxRadioButton2",
                                   "rbOrdenacaoAlfabetica", "rbOrdenacaoNumerica", "CheckBoxFiltraRede"};
        QStringList seen;
        QWidget *w = f->DBLookupComboBox1;
        // The focus chain is a ring, so the walk needs its own end. The limit of 200 steps makes a
        // missing field show up as a failed comparison and not as an endless loop.
        for (int i = 0; i < 200 && seen.size() < expected.size(); ++i, w = w->nextInFocusChain()) {
            const QString name = w->objectName();
            if (expected.contains(name) && !seen.contains(name))
                seen << name;
        }
        QCOMPARE(seen, expected);
    }

    void fieldKinds()
    {
        Form f;
        for (TNumEdit *e : {f.edtFornecedor, f.NumEdit2, f.edtOrdemVenda, f.edtAnoOrdemCompra, f.edtNumeroOrdemCompra}) {
            QCOMPARE(e->decimals(), 0);
            QVERIFY(e->alignment() & Qt::AlignRight);
            // The year is the one number field without a thousands separator: it has to read 2026
            // and not 2.026, while the supplier code 12345 reads 12.345.
            QCOMPARE(e->showSeparator(), e != f.edtAnoOrdemCompra);
        }
        f.edtAnoOrdemCompra->setValue(2026);
        QCOMPARE(f.edtAnoOrdemCompra->formattedText(), QStringLiteral("2026"));
        f.edtFornecedor->setValue(12345);
        QCOMPARE(f.edtFornecedor->formattedText(), QStringLiteral("12.345"));
        for (TDateEdit *d : {f.cxDateEdit1, f.cxDateEdit2, f.cxDateEdit3}) {
            // A day and a month that differ, 7 and 3, prove the order day/month/year, and both
            // being below 10 proves the leading zeros.
            d->setDate(QDate(2026, 3, 7));
            QCOMPARE(d->text(), QStringLiteral("07/03/2026"));
            QVERIFY(d->calendarAction() && d->calendarAction()->isVisible());
        }
        // Lookup buttons: flat, about 20 px, a glyph, the hint, no focus,
        // just right of their field.
        const std::pair<QToolButton *, QWidget *> buttons[] = {{f.SpeedButton2, f.edtFornecedor},
                                                               {f.SpeedButton1, f.NumEdit2},
                                                               {f.BOrdemVenda, f.edtOrdemVenda},
                                                               {f.bOrdemCompra, f.edtNumeroOrdemCompra}};
        for (auto [b, field] : buttons) {
            QCOMPARE(b->toolTip(), QStringLiteral("Consulta ..."));
            QVERIFY(b->autoRaise());
            QVERIFY(!b->icon().isNull());
            QVERIFY(b->text().isEmpty());
            // Without focus policy a click on the button does not move the focus by itself. The
            // window's own code decides where it goes, which lookupAfterRefusedExit depends on.
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QVERIFY(qAbs(b->width() - 20) <= 2 && qAbs(b->height() - 20) <= 2);
            // right() is the field's last pixel, so the button must start 1 to 4 pixels after it,
            // without overlap. For edtFornecedor at x = 125 with width 67, right() is 191 and the
            // button may start at 192 to 195.
            QVERIFY(b->x() > field->geometry().right() && b->x() - field->geometry().right() <= 4);
        }
        // Name labels: navy, bold, right of the button.
        const std::pair<QLabel *, QToolButton *> names[] = {{f.Label3, f.SpeedButton2},
                                                           {f.Label7, f.SpeedButton1},
                                                           {f.lblOrdemVenda, f.BOrdemVenda},
                                                           {f.lblOrdemCompra, f.bOrdemCompra}};
        for (auto [l, b] : names) {
            QCOMPARE(l->text(), QStringLiteral("< Todos >"));
            QVERIFY(l->font().bold());
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 128));
            QVERIFY(l->x() > b->geometry().right());
        }
    }

    // Exactly one listing kind and one ordering, chosen independently.
    void radioGroups()
    {
        Form f;
        // Left alone, Qt makes radio buttons exclusive among those with the same parent. The two
        // button groups state the sets explicitly, so each choice holds whatever widget the
        // buttons are placed on.
        QVERIFY(f.grupoOpcao->exclusive() && f.grupoOrdenacao->exclusive());
        QVERIFY(f.cxRadioButton2->isChecked() && f.rbOrdenacaoNumerica->isChecked());
        f.cxRadioButton1->click();
        QVERIFY(f.cxRadioButton1->isChecked() && !f.cxRadioButton2->isChecked());
        // Checked after each click on the other group: a change of listing kind must leave the
        // ordering alone, and the reverse.
        QVERIFY(f.rbOrdenacaoNumerica->isChecked());
        f.rbOrdenacaoAlfabetica->click();
        QVERIFY(f.rbOrdenacaoAlfabetica->isChecked() && !f.rbOrdenacaoNumerica->isChecked());
        QVERIFY(f.cxRadioButton1->isChecked());
        QCOMPARE(f.cxRadioButton1->parentWidget(), f.pnlopcao);
        QCOMPARE(f.rbOrdenacaoAlfabetica->parentWidget(), &f);
    }

    void defaultsOnShow()
    {
        auto f = shownForm();
        // The three dates are expected to follow the database server's day, so the value is asked
        // of the server and not taken from the local clock. The order year further down is
        // compared with the local date.
        const QDate server = db->scalar("select current_date").toDate();
        QCOMPARE(f->cxDateEdit1->date(), server);
        QCOMPARE(f->cxDateEdit2->date(), server);
        QCOMPARE(f->cxDateEdit3->date(), server);
        QCOMPARE(f->edtAnoOrdemCompra->value(), double(QDate::currentDate().year()));
        QCOMPARE(f->DBLookupComboBox1->currentText(), QStringLiteral("( 1 ) - Frigorífico Vale Verde Ltda"));
        // Company 1 comes from the session set in init(), not from a fixed default of the window;
        // defaultCompany covers the other session values.
        QCOMPARE(f->company(), 1);
        for (TNumEdit *e : {f->edtFornecedor, f->NumEdit2, f->edtOrdemVenda, f->edtNumeroOrdemCompra})
            QCOMPARE(e->value(), 0.0);
        QVERIFY(f->cxCheckBox1->isChecked());
        QVERIFY(!f->cxCheckBox2->isChecked());
        QVERIFY(f->cxRadioButton2->isChecked());
        QVERIFY(f->rbOrdenacaoNumerica->isChecked());
        QVERIFY(!f->CheckBoxFiltraRede->isChecked());
        // The company list: "<Todas>" first, then the user's companies.
        QStringList items;
        for (int i = 0; i < f->DBLookupComboBox1->count(); ++i)
            items << f->DBLookupComboBox1->itemText(i);
        // Compared as a whole, so order and number of entries count too. Company 4 is not in the
        // list, which is what defaultCompany uses for its case without permission.
        QCOMPARE(items, (QStringList{"<Todas>", "( 1 ) - Frigorífico Vale Verde Ltda",
                                     "( 2 ) - Agropecuária Boa Esperança S/A",
                                     "( 3 ) - Cereais Cordilheira Comércio e Exportação Ltda"}));
    }

    void defaultCompany_data()
    {
        QTest::addColumn<QVariant>("session");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        // The index is the position in the combo, where "<Todas>" holds 0. Company 2 is therefore
        // at index 2.
        QTest::newRow("company 2") << QVariant(2) << 2 << 2;
        QTest::newRow("none set: <Todas>") << QVariant() << 0 << 0;
        // Company 4 is not among the entries, so the combo has no selection (-1) and shows no
        // text, while company() gives 0, the same code as "<Todas>".
        QTest::newRow("not permitted: no name, all") << QVariant(4) << -1 << 0;
    }
    void defaultCompany()
    {
        QFETCH(QVariant, session);
        QFETCH(int, index);
        QFETCH(int, code);
        // The session has to be set before the window is shown, because the default company is
        // chosen at that time.
        db->setSessionCompany(session);
        auto f = shownForm();
        QCOMPARE(f->DBLookupComboBox1->currentIndex(), index);
        if (index < 0)
            QVERIFY(f->DBLookupComboBox1->currentText().isEmpty());
        QCOMPARE(f->company(), code);
        // recNo() counts from 0 like the combo. With no selection the index is -1, but the company
        // list still has a current row, the first one, hence qMax(-1, 0) = 0.
        QCOMPARE(f->Q_Empresa->recNo(), qMax(index, 0));
    }

    // Clicking the company box drops down a list that shows every company,
    // each row whole; picking one moves the company row.
    void companyListDropsDown()
    {
        auto f = shownForm();
        QComboBox *combo = f->DBLookupComboBox1;
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView *view = combo->view();
        // The drop-down may appear only after further events are handled, so the test keeps
        // running the event loop until the list is visible or the wait times out.
        QTRY_VERIFY(view->isVisible());
        QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(view->rootIndex()), 4);
        const int rowHeight = view->sizeHintForRow(0);
        QVERIFY2(rowHeight >= 12, qPrintable(QString::number(rowHeight)));
        // All four rows must fit without scrolling: with rows of 16 pixels the viewport needs at
        // least 64.
        QVERIFY2(view->viewport()->height() >= 4 * rowHeight,
                 qPrintable(QString("list %1 px high, rows %2 px").arg(view->viewport()->height()).arg(rowHeight)));
        for (int r = 0; r < 4; ++r) {
            const QModelIndex index = model->index(r, combo->modelColumn(), view->rootIndex());
            const QRect rect = view->visualRect(index);
            // Total height alone would not reveal a list scrolled or shifted inside its viewport,
            // so each row is located too. bottom() is the row's last pixel and must be below the
            // viewport's height, which is one past the last visible pixel.
            QVERIFY2(rect.height() >= 12 && rect.top() >= 0 && rect.bottom() < view->viewport()->height(),
                     qPrintable(QString("row %1 at %2,%3 %4x%5 in %6x%7")
                                    .arg(r).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                                    .arg(view->viewport()->width()).arg(view->viewport()->height())));
        }
        const QModelIndex third = model->index(2, combo->modelColumn(), view->rootIndex());
        QCOMPARE(third.data().toString(), QStringLiteral("( 2 ) - Agropecuária Boa Esperança S/A"));
        // The list opens on the current company; one row down is the third.
        QCOMPARE(view->currentIndex().row(), 1);
        // The list starts at row 1, so one Down reaches row 2, which is company 2, and Return
        // accepts it. The keys go to the view because the open list, not the combo, has the input.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(f->company(), 2);
    }

    // The combo's choice is the current row of the company list.
    void comboMovesCompanyRow()
    {
        auto f = shownForm();
        f->DBLookupComboBox1->setCurrentIndex(3);
        // The row of Q_Empresa is read directly as well as through company(), so a combo that
        // changed its text without moving the data row would be noticed.
        QCOMPARE(f->Q_Empresa->value("codigo").toInt(), 3);
        QCOMPARE(f->company(), 3);
        f->DBLookupComboBox1->setCurrentIndex(0);
        QCOMPARE(f->company(), 0);
    }

    // F3 in a code field, with or without modifiers, opens that field's
    // lookup with its statement and settings; the chosen row fills the
    // field and its check shows the name.
    void f3OpensLookup_data()
    {
        // sqlPart is searched for anywhere in the statement. An empty orderLine means that no
        // quoted ORDER BY may appear, otherwise the statement must end with it. pick is looked for
        // in grid column pickColumn, and value and label are what the field and its name label
        // hold afterwards.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("sqlPart");
        QTest::addColumn<QString>("searchColumn");
        QTest::addColumn<QString>("searchOperator");
        QTest::addColumn<QString>("orderLine");
        QTest::addColumn<int>("pickColumn");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        // The row is found by its name in column 0, yet the field must receive the code 6. This
        // shows that the value comes from the code column and not from the cell that was matched.
        QTest::newRow("supplier")
            << "edtFornecedor" << int(Qt::NoModifier)
            << "SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", nome_fantasia "
               "\"Fantasia\" FROM VORTA_MAT.Fornecedor UNION ALL SELECT '< Todos >', 0, '', '' FROM dual"
            << "Razão Social" << "Iniciado" << "" << 0 << "Plastipar Embalagens Indústria e Comércio Ltda" << 6.0
            << "Plastipar Embalagens Indústria e Comércio Ltda";
        QTest::newRow("commitment, with Shift")
            << "NumEdit2" << int(Qt::ShiftModifier)
            << "SELECT descricao \"Descrição\", codigo_empenho \"Código\" FROM VORTA_GER.empenho WHERE ativo = 1 "
               "AND tipo_empenho_financeiro = 1"
            << "Descrição" << "Iniciado" << "ORDER BY \"Descrição\"" << 1 << "102" << 102.0
            << "Adiantamento a fornecedores - fretes";
        // This statement brings its own ORDER BY id_ordem_venda, so orderLine is empty. The
        // company condition comes from the company selected on show, 1.
        QTest::newRow("sales order, with Ctrl")
            << "edtOrdemVenda" << int(Qt::ControlModifier)
            << "FROM vorta_ven.ordem_venda WHERE codigo_empresa = 1 ORDER BY id_ordem_venda DESC"
            << "Contrato" << "Contendo" << "" << 0 << "5002" << 5002.0 << "CTR-2026/0211";
        QTest::newRow("purchase order")
            << "edtNumeroOrdemCompra" << int(Qt::NoModifier)
            << "WHERE vorta.permissao_empresa(OC.CODIGO_EMPRESA) = 1 AND OC.ANO_ORDEM_COMPRA = 2026 AND "
               "OC.CODIGO_EMPRESA = 1 ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA"
            << "Número" << "Iniciado" << "" << 0 << "1003" << 1003.0 << "";
    }
    void f3OpensLookup()
    {
        QFETCH(QString, field);
        QFETCH(int, modifiers);
        QFETCH(QString, sqlPart);
        QFETCH(QString, searchColumn);
        QFETCH(QString, searchOperator);
        QFETCH(QString, orderLine);
        QFETCH(int, pickColumn);
        QFETCH(QString, pick);
        QFETCH(double, value);
        QFETCH(QString, label);

        MessageLog log;
        auto f = shownForm();
        // Fixed so that the purchase order row finds its year 2026 in the statement whatever the
        // current date is.
        f->edtAnoOrdemCompra->setValue(2026);
        auto *edit = f->findChild<TNumEdit *>(field);
        edit->setFocus();
        // Filled inside the dialog and compared after it has closed, so a mismatch does not cut
        // short the handling of the dialog.
        QString sql, column, op;
        bool picked = false;
        // The driver must exist before the key press: the lookup is modal and has to be answered
        // while keyClick is still running. A QVERIFY inside the lambda returns from the lambda
        // alone, leaving picked false.
        ModalDriver driver([&](QDialog *d) {
            auto *dlg = qobject_cast<TF_PesquisaGlobal5 *>(d);
            QVERIFY(dlg);
            sql = dlg->Query->sqlText();
            column = dlg->ComboBox1->currentText();
            op = dlg->ComboBox2->currentText();
            picked = acceptRow(dlg, pickColumn, pick);
        });
        QTest::keyClick(edit, Qt::Key_F3, Qt::KeyboardModifiers(modifiers));
        QVERIFY(driver.ran());
        QVERIFY2(sql.contains(sqlPart), qPrintable(sql));
        QCOMPARE(column, searchColumn);
        QCOMPARE(op, searchOperator);
        // The search is for ORDER BY followed by a double quote, the form used when sorting by a
        // displayed column. An ORDER BY on plain column names, as in the sales and purchase order
        // statements, passes.
        if (orderLine.isEmpty())
            QVERIFY(!sql.contains("ORDER BY \""));
        else
            QVERIFY(sql.trimmed().endsWith(orderLine));
        QVERIFY(picked);
        QCOMPARE(edit->value(), value);
        const QLabel *names[] = {f->Label3, f->Label7, f->lblOrdemVenda, f->lblOrdemCompra};
        // The names stand in the same order as the tested fields: supplier, commitment, sales
        // order and, for what is left, purchase order.
        const QLabel *name = field == "edtFornecedor" ? names[0]
                             : field == "NumEdit2"    ? names[1]
                             : field == "edtOrdemVenda" ? names[2]
                                                        : names[3];
        QCOMPARE(name->text(), label);
        // An empty log shows that the check run on the chosen code accepted it without a message.
        QVERIFY(log.entries.isEmpty());
    }

    void otherKeysOpenNothing()
    {
        auto f = shownForm();
        f->edtFornecedor->setFocus();
        ModalDriver driver([](QDialog *) {});
        QTest::keyClick(f->edtFornecedor, Qt::Key_F2);
        // The digit proves two things: ordinary typing opens no dialog, and the key still reaches
        // the field, which then reads "4".
        QTest::keyClick(f->edtFornecedor, Qt::Key_4);
        // Gives a lookup that was merely queued the chance to open, so that the check after it
        // can't pass too early.
        QCoreApplication::processEvents();
        QVERIFY(!driver.ran());
        QCOMPARE(f->edtFornecedor->text(), QStringLiteral("4"));
    }

    // The purchase order statement takes supplier, year and company as
    // whole-number literals from the fields, leaving out those that are 0.
    void purchaseOrderStatement_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<double>("supplier");
        QTest::addColumn<double>("year");
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QStringList>("listed");   // "number/year"
        // The expected text runs up to ORDER, so an extra condition at the end of the WHERE clause
        // would break the match and not go unnoticed.
        QTest::newRow("supplier 1, 2026, company 1") << 1 << 1.0 << 2026.0
            << " AND OC.CODIGO_FORNECEDOR = 1 AND OC.ANO_ORDEM_COMPRA = 2026 AND OC.CODIGO_EMPRESA = 1 ORDER"
            << QStringList{"1001/2026"};
        // Starting at "= 1", the end of the permission condition, leaves no room for another
        // condition before the supplier. The year -1 is written out because 0 alone means leaving
        // the condition out, and company 0 adds none.
        QTest::newRow("supplier 1, year -1, all companies") << 0 << 1.0 << -1.0
            << "= 1 AND OC.CODIGO_FORNECEDOR = 1 AND OC.ANO_ORDEM_COMPRA = -1 ORDER"
            << QStringList{};
        // Both supplier and company are 0 here, so the year is the sole condition. The rows come
        // sorted by number, 877 before 1001, and are compared in that order.
        QTest::newRow("year 2025, all companies") << 0 << 0.0 << 2025.0
            << "= 1 AND OC.ANO_ORDEM_COMPRA = 2025 ORDER" << QStringList{"877/2025", "1001/2025"};
    }
    void purchaseOrderStatement()
    {
        QFETCH(int, company);
        QFETCH(double, supplier);
        QFETCH(double, year);
        QFETCH(QString, conditions);
        QFETCH(QStringList, listed);
        MessageLog log;
        auto f = shownForm();
        // Company, supplier and year are set before the click because the statement is built from
        // the fields when the lookup opens.
        f->setCompany(company);
        f->setSupplier(supplier);
        f->edtAnoOrdemCompra->setValue(year);
        QString sql;
        QStringList rows;
        ModalDriver driver([&](QDialog *d) {
            auto *dlg = qobject_cast<TF_PesquisaGlobal5 *>(d);
            sql = dlg->Query->sqlText();
            // Columns 0 and 1 are the order's number and year. Dots are removed from both, so a
            // number shown as "1.001" with the year 2025 becomes "1001/2025".
            const QStringList numbers = gridColumn(dlg, 0), years = gridColumn(dlg, 1);
            for (int i = 0; i < numbers.size(); ++i)
                rows << QString(numbers[i]).remove(u'.') + "/" + QString(years[i]).remove(u'.');
            dlg->B_CancelaClick();
        });
        f->bOrdemCompra->click();
        QVERIFY(driver.ran());
        QVERIFY2(sql.contains(conditions), qPrintable(sql));
        QCOMPARE(rows, listed);
        // Cancelled: the field keeps its value and no check ran.
        QCOMPARE(f->edtNumeroOrdemCompra->value(), 0.0);
        QVERIFY(log.entries.isEmpty());
    }

    // With "<Todas>" the sales order lookup lists nothing.
    void salesOrderLookupAllCompanies()
    {
        auto f = shownForm();
        f->setCompany(0);
        // Starts at -1 so that a dialog that never reported its rows can't be taken for an empty
        // list.
        int rows = -1;
        ModalDriver driver([&](QDialog *d) {
            rows = qobject_cast<TF_PesquisaGlobal5 *>(d)->grid()->model()->rowCount();
        });
        f->BOrdemVenda->click();
        QVERIFY(driver.ran());
        QCOMPARE(rows, 0);
    }

    // The year must be a whole number other than 0 before the purchase
    // order lookup opens.
    void yearCheckedBeforePurchaseLookup_data()
    {
        // The year is given as text and not as a number so that the empty field can be tested
        // apart from a typed 0.
        QTest::addColumn<QString>("year");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
    }
    void yearCheckedBeforePurchaseLookup()
    {
        QFETCH(QString, year);
        MessageLog log;
        auto f = shownForm();
        f->edtAnoOrdemCompra->setText(year);
        // The focus starts in another field, so finding it on the year at the end shows that the
        // refusal moved it there.
        f->cxDateEdit1->setFocus();
        ModalDriver driver([](QDialog *) {});
        f->bOrdemCompra->click();
        QCoreApplication::processEvents();
        QVERIFY(!driver.ran());
        // The whole list is compared, so a second message would fail too. It also guards the next
        // line, which reads entry 0 and needs the log not to be empty.
        QCOMPARE(log.texts(), QStringList{"Deve ser informado um ano válido para a Ordem Compra. Favor verificar !"});
        QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Warning);
        QCOMPARE(QApplication::focusWidget(), f->edtAnoOrdemCompra);
    }

    // Ctrl+A selects the whole text of every edit field of the window, so
    // that what is typed next replaces it.
    void selectAllInEveryEditField()
    {
        MessageLog log;
        auto f = shownForm();
        const QList<QLineEdit *> edits = f->findChildren<QLineEdit *>();
        // The five number fields and three date fields make 8. The lower bound keeps the loop from
        // passing on a window where few or no edits are found.
        QVERIFY(edits.size() >= 8);
        for (QLineEdit *edit : edits) {
            // A field idle for the chosen layout takes no keys.
            if (!edit->isVisible() || !edit->isEnabled())
                continue;
            edit->setFocus();
            // The text must suit the field: a complete date for the date fields and two digits for
            // the others, so that there is more than one character to select.
            edit->setText(qobject_cast<TDateEdit *>(edit) ? QStringLiteral("15/03/2026") : QStringLiteral("11"));
            // Placing the cursor clears any selection made by gaining focus, so a selection found
            // afterwards can come from Ctrl+A alone.
            edit->setCursorPosition(1);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QVERIFY2(edit->hasSelectedText() && edit->selectedText() == edit->text(), qPrintable(edit->objectName()));
            if (qobject_cast<TNumEdit *>(edit)) {
                // The typed 0 must replace "11" entirely; added to it, the text would have three
                // digits. It also leaves the number at 0 before the next setFocus() takes the
                // focus away, and the log must still be empty at the end.
                QTest::keyClick(edit, Qt::Key_0);
                QCOMPARE(edit->text(), QStringLiteral("0"));
            }
        }
        QVERIFY(log.entries.isEmpty());
    }

    // The search dialog is shared, but each lookup starts from the text last
    // searched in it, not from another lookup's.
    void eachLookupStartsFromItsOwnSearch()
    {
        auto f = shownForm();
        f->setCompany(1);
        f->edtAnoOrdemCompra->setValue(2026);
        // Presses a lookup button, reports the search text the dialog opened with, optionally
        // types a new one and cancels. A null type leaves the text as found. The answer "(not
        // opened)" keeps a missing dialog apart from an empty search.
        auto lookup = [&](QToolButton *button, const QString &type) {
            QString found;
            ModalDriver driver([&](QDialog *d) {
                auto *dlg = qobject_cast<TF_PesquisaGlobal5 *>(d);
                found = dlg->Word_Search->text();
                if (!type.isNull())
                    dlg->Word_Search->setText(type);
                dlg->B_CancelaClick();
            });
            button->click();
            return driver.ran() ? found : QStringLiteral("(not opened)");
        };
        // The order of these calls matters. "METAL" is left in the supplier lookup and must not
        // appear in the sales order lookup, which leaves "CTR". Returning to each must bring back
        // its own text, although both dialogs were cancelled, and the two lookups never typed in
        // stay empty.
        QCOMPARE(lookup(f->SpeedButton2, QStringLiteral("METAL")), QString());
        QCOMPARE(lookup(f->BOrdemVenda, QStringLiteral("CTR")), QString());
        QCOMPARE(lookup(f->SpeedButton1, QString()), QString());
        QCOMPARE(lookup(f->SpeedButton2, QString()), QStringLiteral("METAL"));
        QCOMPARE(lookup(f->BOrdemVenda, QString()), QStringLiteral("CTR"));
        QCOMPARE(lookup(f->bOrdemCompra, QString()), QString());
    }

    // A lookup button first takes the focus to its field: a refused exit
    // of the field being left ends the click before the dialog opens.
    void lookupAfterRefusedExit()
    {
        MessageLog log;
        auto f = shownForm();
        f->NumEdit2->setFocus();
        // Setting the value runs no check yet. Commitment 105 is inactive, and this comes to light
        // when the field is left.
        f->NumEdit2->setValue(105);
        ModalDriver driver([](QDialog *) {});
        // The button takes no focus itself, so it is the click's handler that moves the focus to
        // the supplier field and thereby triggers the check of NumEdit2.
        f->SpeedButton2->click();
        QCoreApplication::processEvents();
        QVERIFY(!driver.ran());
        // One message and no more: the refused exit is reported once, and the focus returns to the
        // field that holds the rejected code.
        QCOMPARE(log.texts(), QStringList{"Empenho Desativado!!"});
        QCOMPARE(QApplication::focusWidget(), f->NumEdit2);
    }

    // A picture of the window with its defaults, when SA_PICTURES names a
    // folder.
    void windowPicture()
    {
        const QString folder = qEnvironmentVariable("SA_PICTURES");
        // Without the variable the test counts as skipped, not as failed, so ordinary runs need no
        // folder.
        if (folder.isEmpty())
            QSKIP("SA_PICTURES not set");
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->setBaseDate(QDate(2026, 12, 31));
        f->edtAnoOrdemCompra->setValue(2026);
        f->setSupplier(6);
        // The exit handler is called directly because the supplier was set by code and the field
        // never had the focus to lose.
        f->edtFornecedorExit(f->edtFornecedor);
        f->setSettled(true);
        f->setAnalytic(true);
        f->cxDateEdit1->setFocus();
        // Lets pending layout and painting finish before the window is captured.
        QTest::qWait(200);
        QVERIFY(f->grab().save(folder + "/report_window.png"));
    }
};

// Supplies main() with the application object and runs the slots above. The moc file has to be
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TstSaForm)
#include "tst_sa_form.moc"
