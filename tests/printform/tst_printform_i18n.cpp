// The print form's texts in the three languages of the shared language
// dispatcher, switched while the window is open.
#include "platform/ui/MessageBoxes.h"
#include "forms/C_Print_Form5.h"
#include "session/U_Datamodule_Library.h"
#include "platform/ui/LanguageDispatcher.h"

#include "platform/ui/TranslationFile.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// One snapshot of a form's wording. textsOf and the three constants below fill it by position, and
// the fields share one type, so moving a field without moving those values still compiles and then
// compares the wrong texts.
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

// Language 1, and the wording a form has without a translation. The comparison is exact, so
// accents and the place of the & count: "Relatorio" is expected without an accent.
const Texts Portuguese{"Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair",
                       "Exibir o relatório em vídeo", "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"};
const Texts Spanish{"Reporte", "&Ver", "&Imprime", "&Envia", "&Salir",
                    "Vea el informe en video", "Imprimir el informe", "Enviar correo", "Cierre la ventana"};
const Texts English{"Report", "&View", "&Print", "&Send", "E&xit",
                    "View the report on video", "Print the report", "Send E-mail", "Close the window"};

// Field by field, so that a failure names the text that differs. QCOMPARE returns from this helper
// alone: the test is marked as failed, but its caller runs on.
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

// The texts of an edit field's context menu, short cuts left out.
QStringList editMenu()
{
    // A new edit and menu at each call, so the texts are those of the language active now. The
    // caller owns the menu; declared after edit, it is destroyed before it.
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList out;
    // Qt may append the short cut after a tab; section keeps what stands before it, so
    // "&Copy\tCtrl+C" gives "&Copy". The & stays in the text.
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            out << a->text().section(u'\t', 0, 0);
    return out;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Returns once the open windows have been told of the new language, so a test can compare texts on
// its next line. 1 is Portuguese, 2 Spanish, 3 English.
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
    // Runs after every test and every data row, failed ones included. Tests that begin by
    // comparing with the Portuguese texts, or that take the edit menu as their baseline, rely on
    // it.
    void cleanup() { switchTo(1); }

    void translationsAreCompiledIn()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/vorta_es.qm")));
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/vorta_en.qm")));
    }

    void openFormFollowsTheDispatcher_data()
    {
        // Each row is the series of languages one open window goes through. 3, 2, 1 also checks
        // the way back to the source texts; 2, 3 checks that English replaces Spanish with nothing
        // left over.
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
        // The language is set before the form exists, so the form cannot learn of it from the
        // change event and has to pick up the texts while it is built.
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
        // The button proves that the change reached the form; without it, an unchanged caption
        // would say nothing.
        QCOMPARE(form.B_Visualiza->text(), QStringLiteral("&View"));
    }

    // Message box captions follow the language too.
    void messageCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("question");
        QTest::newRow("portuguese") << 1 << QStringLiteral("Aviso") << QStringLiteral("Confirmação");
        QTest::newRow("spanish") << 2 << QStringLiteral("Advertencia") << QStringLiteral("Confirmar");
        QTest::newRow("english") << 3 << QStringLiteral("Warning") << QStringLiteral("Confirm");
    }
    void messageCaptions()
    {
        QFETCH(int, language);
        QFETCH(QString, warning);
        QFETCH(QString, question);
        switchTo(language);
        QStringList captions;
        // Takes the place of the dialog: it notes the caption and answers at once, so no box waits
        // for a click. The test does not look at the answer.
        ui::Msg::setResponder([&](ui::Msg::Icon, const QString &caption, const QString &, ui::Msg::Buttons) {
            captions << caption;
            return ui::Msg::Answer::Ok;
        });
        ui::Msg::warning(QStringLiteral("x"));
        ui::Msg::show(ui::Msg::Icon::Question, QStringLiteral("y"), ui::Msg::Buttons::YesNo);
        // The responder holds a reference to the local captions, so it is removed before the
        // comparison, which returns from the test when it fails.
        ui::Msg::setResponder(nullptr);
        QCOMPARE(captions, (QStringList{warning, question}));
    }

    // Qt's own texts (edit menus, standard buttons) speak the language.
    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("selectAll");
        QTest::addColumn<QString>("yes");
        QTest::newRow("portuguese") << 1 << QStringLiteral("Selecionar tudo") << QStringLiteral("&Sim");
        QTest::newRow("spanish") << 2 << QStringLiteral("Seleccionar todo") << QStringLiteral("&Sí");
        QTest::newRow("english") << 3 << QStringLiteral("Select All") << QStringLiteral("&Yes");
    }
    void qtTextsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, selectAll);
        QFETCH(QString, yes);
        switchTo(language);
        QVERIFY(editMenu().contains(selectAll));
        QDialogButtonBox box(QDialogButtonBox::Yes);
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), yes);
    }

    // Without the file the edit menu has Qt's Portuguese texts; a file
    // renaming "&Copy" changes that item, in any language, and nothing
    // else; a text of our viewer is replaced too.
    void translationFileReplacesBuiltInTexts()
    {
        QVERIFY(!DataModule_Library->cxLocalizer.active);
        const QStringList builtIn = editMenu();
        QVERIFY2(builtIn.contains(QStringLiteral("&Copiar")), qPrintable(builtIn.join(u'|')));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        // \xc3\xa1 is á in UTF-8, written as bytes so that the file's encoding does not depend on
        // this source's. The &Paste line stands in a second section and must have no effect.
        writeFile(path, "; textos da suite\n[Portugues]\n&Copy = Copiar &texto\n"
                        "rpt::PageViewer::P\xc3\xa1gina %1 de %2=Folha %1 de %2\n"
                        "[English]\n&Paste=Never\n");
        QVERIFY(DataModule_Library->CarregaLocalizador(path));
        QVERIFY(DataModule_Library->cxLocalizer.active);
        QCOMPARE(DataModule_Library->cxLocalizer.languageIndex, 1);
        // The built-in list with one entry changed in its place: comparing whole lists shows that
        // the order and the other items, Paste among them, are untouched.
        QStringList expected = builtIn;
        expected.replace(builtIn.indexOf(QStringLiteral("&Copiar")), QStringLiteral("Copiar &texto"));
        QCOMPARE(editMenu(), expected);
        QCOMPARE(QCoreApplication::translate("rpt::PageViewer", "Página %1 de %2"), QStringLiteral("Folha %1 de %2"));
        // The file still wins after the language changes.
        switchTo(2);
        // Copy still comes from the file, while Select All, which the file lacks, comes from the
        // Spanish texts.
        QVERIFY(editMenu().contains(QStringLiteral("Copiar &texto")));
        QVERIFY(editMenu().contains(QStringLiteral("Seleccionar todo")));
        switchTo(1);

        // builtIn was read in language 1, so the language goes back first. Taking the override
        // away must bring the built-in texts back; later tests need them too.
        DataModule_Library->siLangDispatcher_Main->setOverride(nullptr);
        QCOMPARE(editMenu(), builtIn);
    }

    // A file that cannot be read or understood: refused with a message
    // that names it (and the line), the built-in texts kept; never an
    // exception.
    void badTranslationFile_data()
    {
        QTest::addColumn<QByteArray>("content");   // empty: a folder of that name
        QTest::addColumn<QString>("why");
        QTest::newRow("folder") << QByteArray() << QStringLiteral("é uma pasta");
        QTest::newRow("text before a section") << QByteArray("&Copy=X\n") << QStringLiteral("linha 1: texto antes");
        QTest::newRow("line without =") << QByteArray("[pt]\n\n&Copy\n") << QStringLiteral("linha 3: esperado");
        QTest::newRow("unclosed section") << QByteArray("[pt\n&Copy=X\n") << QStringLiteral("linha 1: seção mal formada");
        // \xf3 is ó in Latin-1; followed by a plain p it is no valid UTF-8 sequence.
        QTest::newRow("not UTF-8") << QByteArray("[pt]\n&Copy=C\xf3pia\n") << QStringLiteral("UTF-8");
        QTest::newRow("unknown escape") << QByteArray("[pt]\n&Copy=a\\q\n") << QStringLiteral("linha 2: barra invertida");
        QTest::newRow("empty text") << QByteArray("[pt]\n = X\n") << QStringLiteral("linha 2: texto vazio");
    }
    void badTranslationFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        if (content.isEmpty())
            QVERIFY(QDir().mkdir(path));
        else
            writeFile(path, content);
        const QStringList builtIn = editMenu();
        // Besides keeping the log quiet, this demands the warning: Qt Test fails the test if no
        // message matches. The path is escaped because a dot in it would match any character.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));
        QVERIFY(!DataModule_Library->CarregaLocalizador(path));
        const QString error = DataModule_Library->cxLocalizer.loadError;
        QVERIFY2(error.contains(path) && error.contains(why), qPrintable(error));
        QVERIFY(!DataModule_Library->cxLocalizer.active);
        QCOMPARE(editMenu(), builtIn);
    }

    // The file's format: comments, escapes, CR LF, a byte order mark,
    // context-qualified keys before plain ones, only the first section.
    void translationFileFormat()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.ini"));
        // In A\=B the escaped = belongs to the key, so the next one separates key and value. The
        // value's escapes become a line break, a tab and one backslash; the blanks around the
        // separator are dropped.
        writeFile(path, "\xef\xbb\xbf# comment\r\n[Portugu\xc3\xaas]\r\n"
                        "A\\=B = dois\\nlinhas\\t\\\\\r\n"
                        "OK=Certo\r\nQPlatformTheme::OK=Confirmado\r\n"
                        "  ; indented comment\r\n[Outra]\r\nOK=Nunca\r\nSo=Outra\r\n");
        ui::TranslationFile file;
        QVERIFY2(file.load(path), qPrintable(file.error()));
        QCOMPARE(file.languageSection(), QStringLiteral("Português"));
        // A=B, OK and QPlatformTheme::OK. The two entries under [Outra] do not count, and its OK
        // does not replace Certo.
        QCOMPARE(file.count(), 3);
        QCOMPARE(file.translate("Any", "A=B"), QStringLiteral("dois\nlinhas\t\\"));
        QCOMPARE(file.translate("QPlatformTheme", "OK"), QStringLiteral("Confirmado"));
        QCOMPARE(file.translate("QMessageBox", "OK"), QStringLiteral("Certo"));
        QCOMPARE(file.translate("Any", "So"), QString());
    }

    // A number outside 1 to 3 loads no translation: the source texts.
    void unknownLanguageKeepsPortuguese()
    {
        TF_Print_Form5 form;
        form.show();
        // English first, so that Portuguese afterwards shows that 7 took a translation away and
        // did not merely find none.
        switchTo(3);
        switchTo(7);
        compare(textsOf(form), Portuguese);
    }
};

QTEST_MAIN(TestPrintFormLanguages)
#include "tst_printform_i18n.moc"
