// The print form's texts in the three languages of the shared language
// dispatcher, switched while the window is open.
#include "platform/ui/MessageBoxes.h"
#include "forms/C_Print_Form5.h"
#include "plugin/U_Datamodule_Library.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QToolButton>
#include <QtTest>

namespace {

struct Texts
{
    QString caption, visualiza, imprime, envia, sair;
    QString hintVisualiza, hintImprime, hintEnvia, hintSair;
};

Texts textsOf(const TF_Print_Form5 &f)
{
    return {f.windowTitle(),          f.B_Visualiza->text(),    f.B_Imprime->text(),
            f.B_Envia->text(),        f.B_Sair->text(),         f.B_Visualiza->toolTip(),
            f.B_Imprime->toolTip(),   f.B_Envia->toolTip(),     f.B_Sair->toolTip()};
}

const Texts Portuguese{"Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair",
                       "Exibir o relatório em vídeo", "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"};
const Texts Spanish{"Reporte", "&Ver", "&Imprime", "&Envia", "&Salir",
                    "Vea el informe en video", "Imprimir el informe", "Enviar correo", "Cierre la ventana"};
const Texts English{"Report", "&View", "&Print", "&Send", "E&xit",
                    "View the report on video", "Print the report", "Send E-mail", "Close the window"};

void compare(const Texts &actual, const Texts &expected)
{
    QCOMPARE(actual.caption, expected.caption);
    QCOMPARE(actual.visualiza, expected.visualiza);
    QCOMPARE(actual.imprime, expected.imprime);
    QCOMPARE(actual.envia, expected.envia);
    QCOMPARE(actual.sair, expected.sair);
    QCOMPARE(actual.hintVisualiza, expected.hintVisualiza);
    QCOMPARE(actual.hintImprime, expected.hintImprime);
    QCOMPARE(actual.hintEnvia, expected.hintEnvia);
    QCOMPARE(actual.hintSair, expected.hintSair);
}

void switchTo(int language)
{
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    // The windows hear of it through posted events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

} // namespace

class TestPrintFormLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DataModule_Library = new TDataModule_Library; }
    void cleanupTestCase()
    {
        delete DataModule_Library;
        DataModule_Library = nullptr;
    }
    void cleanup() { switchTo(1); }

    void translationsAreCompiledIn()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/vorta_es.qm")));
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/vorta_en.qm")));
    }

    void openFormFollowsTheDispatcher_data()
    {
        QTest::addColumn<QList<int>>("languages");
        QTest::newRow("English") << QList<int>{3};
        QTest::newRow("Spanish") << QList<int>{2};
        QTest::newRow("English, Spanish, Portuguese") << QList<int>{3, 2, 1};
        QTest::newRow("Spanish, English") << QList<int>{2, 3};
    }
    void openFormFollowsTheDispatcher()
    {
        QFETCH(QList<int>, languages);
        TF_Print_Form5 form;
        form.show();
        compare(textsOf(form), Portuguese);
        for (int language : languages) {
            switchTo(language);
            compare(textsOf(form), language == 3 ? English : language == 2 ? Spanish : Portuguese);
            // Not in the translation table: stays Portuguese.
            QCOMPARE(form.B_Exportar->text(), QStringLiteral("E&xportar"));
        }
    }

    void newFormStartsInTheActiveLanguage()
    {
        switchTo(3);
        TF_Print_Form5 form;
        compare(textsOf(form), English);
    }

    // A report window's own caption is left alone; the buttons follow.
    void descendantCaptionIsKept()
    {
        TF_Print_Form5 form;
        form.setWindowTitle(QStringLiteral("Relatório de Acompanhamento de Adiantamentos a Fornecedores"));
        form.show();
        switchTo(3);
        QCOMPARE(form.windowTitle(), QStringLiteral("Relatório de Acompanhamento de Adiantamentos a Fornecedores"));
        QCOMPARE(form.B_Visualiza->text(), QStringLiteral("&View"));
    }

    // Message box captions follow the language too.
    void messageCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("question");
        QTest::newRow("portuguese") << 1 << QStringLiteral("Aviso") << QStringLiteral("Confirmação");
        QTest::newRow("spanish") << 2 << QStringLiteral("Advertencia") << QStringLiteral("Confirmación");
        QTest::newRow("english") << 3 << QStringLiteral("Warning") << QStringLiteral("Confirmation");
    }
    void messageCaptions()
    {
        QFETCH(int, language);
        QFETCH(QString, warning);
        QFETCH(QString, question);
        switchTo(language);
        QStringList captions;
        Msg::setResponder([&](Msg::Icon, const QString &caption, const QString &, Msg::Buttons) {
            captions << caption;
            return Msg::Answer::Ok;
        });
        Msg::warning(QStringLiteral("x"));
        Msg::show(Msg::Icon::Question, QStringLiteral("y"), Msg::Buttons::YesNo);
        Msg::setResponder(nullptr);
        QCOMPARE(captions, (QStringList{warning, question}));
    }

    // A number outside 1 to 3 loads no translation: the source texts.
    void unknownLanguageKeepsPortuguese()
    {
        TF_Print_Form5 form;
        form.show();
        switchTo(3);
        switchTo(7);
        compare(textsOf(form), Portuguese);
    }
};

QTEST_MAIN(TestPrintFormLanguages)
#include "tst_printform_i18n.moc"
