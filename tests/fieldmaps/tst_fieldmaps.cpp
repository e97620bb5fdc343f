/*
 * Compares the global field maps with tables written out by hand and checks how they are loaded
 * and released. Each map is an ordered list of key and entry pairs in which keys may repeat, so
 * the comparison goes by position instead of looking keys up. Loading is counted: initializeMaps()
 * builds the maps on the first call, and finalizeMaps() frees them once every load has been
 * matched. Live-object counters for entries and maps show whether anything was left behind or
 * built twice. Every test must end unloaded, since the next one begins by checking exactly that.
 */
#include "fieldmaps/UDeDadosParaJSON.h"

#include <QtTest>

#include <stdexcept>

using enum TJSONTipoCampo;

// Consumers may keep the kind as its ordinal.
static_assert(static_cast<int>(tpString) == 0);
static_assert(static_cast<int>(tpNumeric) == 1);
static_assert(static_cast<int>(tpInteger) == 2);
static_assert(static_cast<int>(tpBoolean) == 3);
static_assert(static_cast<int>(tpDate) == 4);
static_assert(static_cast<int>(tpDateTime) == 5);
static_assert(static_cast<int>(tpMoney) == 6);

// Lets the enum be used as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TJSONTipoCampo)

namespace {

// One expected pair: the key it is stored under and the three members of its entry.
struct Expected
{
    // The key in the map. It need not be unique.
    const char *keyValue;
    // Expected NomeColunaDataSet(), which is empty in the tables that are keyed by property.
    const char *column;
    TJSONTipoCampo tipo;
    // Expected NomeColunaAPI(). Where it is empty, keyValue already holds the property name, and
    // pairs_data() uses that for the label.
    const char *propriedade;
};

// The tables as the boleto service documents them, written out on their own
// so that a slip in the production tables shows up here.
const Expected kTitulo[] = {
    {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
    {"CONTA_CORRENTE_DEFAULT", "CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumero"},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumeroDV"},
    {"ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", tpString, "CedenteConvenioNumero"},
    {"CODIGO_BANCO", "CODIGO_BANCO", tpString, "CedenteContaCodigoBanco"},
    {"CNPJ_CLIENTE", "CNPJ_CLIENTE", tpString, "SacadoCPFCNPJ"},
    {"EMAIL_FINANCEIRO", "EMAIL_FINANCEIRO", tpString, "SacadoEmail"},
    {"ENDERECO_NUMERO_PLUGBOLETO", "ENDERECO_NUMERO_PLUGBOLETO", tpString, "SacadoEnderecoNumero"},
    {"BAIRRO", "BAIRRO", tpString, "SacadoEnderecoBairro"},
    {"CEP", "CEP", tpString, "SacadoEnderecoCep"},
    {"CIDADE", "CIDADE", tpString, "SacadoEnderecoCidade"},
    {"COMPLEMENTO_CEDENTE", "COMPLEMENTO_CEDENTE", tpString, "SacadoEnderecoComplemento"},
    {"ENDERECO", "ENDERECO", tpString, "SacadoEnderecoLogradouro"},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString, "SacadoEnderecoPais"},
    {"UF", "UF", tpString, "SacadoEnderecoUf"},
    {"NOME_CLIENTE", "NOME_CLIENTE", tpString, "SacadoNome"},
    {"SacadoTelefone", "SacadoTelefone", tpString, "SacadoTelefone"},
    {"SacadoCelular", "SacadoCelular", tpString, "SacadoCelular"},
    {"DATA_EMISSAO", "DATA_EMISSAO", tpString, "TituloDataEmissao"},
    {"DATA_VENCIMENTO", "DATA_VENCIMENTO", tpString, "TituloDataVencimento"},
    {"NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO", tpString, "TituloNossoNumero"},
    {"NUMERO_TITULO", "NUMERO_TITULO", tpString, "TituloNumeroDocumento"},
    {"VALOR", "VALOR", tpMoney, "TituloValor"},
    {"ACEITE_COBRANCA", "ACEITE_COBRANCA", tpString, "TituloAceite"},
    {"TituloDocEspecie", "TituloDocEspecie", tpString, "TituloDocEspecie"},
    {"", "", tpString, "TituloCodDesconto"},
    {"DATA_DESCONTO", "DATA_DESCONTO", tpString, "TituloDataDesconto"},
    {"DESCONTO", "DESCONTO", tpString, "TituloValorDescontoTaxa"},
    {"", "", tpString, "TituloCodDesconto2"},
    {"", "", tpString, "TituloDataDesconto2"},
    {"", "", tpString, "TituloValorDescontoTaxa2"},
    {"", "", tpString, "TituloCodigoJuros"},
    {"", "", tpString, "TituloDataJuros"},
    {"", "", tpString, "TituloValorJuros"},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString, "TituloCodigoMulta"},
    {"TituloDataMulta", "TituloDataMulta", tpString, "TituloDataMulta"},
    {"MULTA", "MULTA", tpString, "TituloValorMultaTaxa"},
    {"TituloCodProtesto", "TituloCodProtesto", tpString, "TituloCodProtesto"},
    {"DIAS_PROTESTO", "DIAS_PROTESTO", tpString, "TituloPrazoProtesto"},
    {"", "", tpString, "TituloCodBaixaDevolucao"},
    {"", "", tpString, "TituloPrazoBaixa"},
    {"", "", tpString, "TituloSacadorAvalista"},
    {"", "", tpString, "TituloSacadorAvalistaEndereco"},
    {"", "", tpString, "TituloSacadorAvalistaCidade"},
    {"", "", tpString, "TituloSacadorAvalistaCEP"},
    {"", "", tpString, "TituloSacadorAvalistaUF"},
    {"", "", tpString, "TituloInscricaoSacadorAvalista"},
    {"", "", tpString, "TituloEmissaoBoleto"},
    {"", "", tpString, "TituloCategoria"},
    {"", "", tpString, "TituloPostagemBoleto"},
    {"", "", tpString, "TituloCodEmissaoBloqueto"},
    {"", "", tpString, "TituloOutrosAcrescimos"},
    {"", "", tpString, "TituloInformacoesAdicionais"},
    {"", "", tpString, "TituloInstrucoes"},
    {"", "", tpString, "TituloParcela"},
    {"", "", tpString, "TituloVariacaoCarteira"},
    {"", "", tpString, "TituloCodigoReferencia"},
    {"", "", tpString, "TituloTipoCobranca"},
};

// A map with a single pair, whose kind is integer although most pairs elsewhere are strings.
const Expected kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger, "TipoImpressao"},
};

// Keyed by the JSON property; the entry itself carries only the kind.
const Expected kCedente[] = {
    {"CedenteRazaoSocial", "", tpString, ""},
    {"CedenteNomeFantasia", "", tpString, ""},
    {"CedenteCPFCNPJ", "", tpString, ""},
    {"CedenteEnderecoLogradouro", "", tpString, ""},
    {"CedenteEnderecoNumero", "", tpString, ""},
    {"CedenteEnderecoComplemento", "", tpString, ""},
    {"CedenteEnderecoBairro", "", tpString, ""},
    {"CedenteEnderecoCEP", "", tpString, ""},
    {"CedenteEnderecoCidadeIBGE", "", tpString, ""},
    {"CedenteTelefone", "", tpString, ""},
    {"CedenteEmail", "", tpString, ""},
};

// Same layout as kCedente. The last two pairs are boolean, the other eight are strings.
const Expected kConta[] = {
    {"ContaCodigoBanco", "", tpString, ""},
    {"ContaAgencia", "", tpString, ""},
    {"ContaAgenciaDV", "", tpString, ""},
    {"ContaNumero", "", tpString, ""},
    {"ContaNumeroDV", "", tpString, ""},
    {"ContaTipo", "", tpString, ""},
    {"ContaCodigoBeneficiario", "", tpString, ""},
    {"ContaCodigoEmpresa", "", tpString, ""},
    {"ContaValidacaoAtiva", "", tpBoolean, ""},
    {"ContaImpressaoAtualizada", "", tpBoolean, ""},
};

// Same layout again, with mixed kinds: ten strings, three booleans and two integers. Because
// pairs() compares by position, a new pair has to be inserted here at the same place as in the
// map.
const Expected kConvenio[] = {
    {"ConvenioNumero", "", tpString, ""},
    {"ConvenioDescricao", "", tpString, ""},
    {"ConvenioCarteira", "", tpString, ""},
    {"ConvenioEspecie", "", tpString, ""},
    {"ConvenioPadraoCNAB", "", tpString, ""},
    {"ConvenioReiniciarDiariamente", "", tpBoolean, ""},
    {"ConvenioNumeroRemessa", "", tpString, ""},
    {"ConvenioUtilizaVan", "", tpBoolean, ""},
    {"Conta", "", tpInteger, ""},
    {"ConvenioDensidaDeRemessa", "", tpInteger, ""},
    {"ConvenioApiId", "", tpString, ""},
    {"ConvenioApiKey", "", tpString, ""},
    {"ConvenioApiSecret", "", tpString, ""},
    {"ConvenioEstacao", "", tpString, ""},
    {"ConvenioNossoNumeroBanco", "", tpBoolean, ""},
};

// Ties a map's name to its global pointer and to the pairs expected in it.
struct Tabela
{
    const char *name;
    // The address of the global pointer, not its value. The table is built before anything is
    // loaded, so the map has to be looked up again at each use, and the same field also shows when
    // the pointer has gone back to null.
    fieldmaps::FieldMap *const *global;
    const Expected *pares;
    // Taken from the array with std::size. counts() compares it with a number written by hand, so
    // a pair dropped from the array is noticed too.
    int quantity;
};

// Creation order, which is also the release order.
const Tabela kTables[] = {
    {"MapaTitulo", &MapaTitulo, kTitulo, int(std::size(kTitulo))},
    {"MapaImpressao", &MapaImpressao, kImpressao, int(std::size(kImpressao))},
    {"MapaCedente", &MapaCedente, kCedente, int(std::size(kCedente))},
    {"MapaConta", &MapaConta, kConta, int(std::size(kConta))},
    {"MapaConvenio", &MapaConvenio, kConvenio, int(std::size(kConvenio))},
};

// 95 entries over the five maps. Written as figures instead of being summed from the arrays, so
// that it stays an independent check.
constexpr int kTotalEntries = 58 + 1 + 11 + 10 + 15;

// The reference points into a static array and stays valid. An unknown name ends the program
// through qFatal, which is why no return follows it.
const Tabela &table(const QString &name)
{
    for (const Tabela &t : kTables) {
        if (name == QLatin1String(t.name))
            return t;
    }
    qFatal("unknown map %s", qPrintable(name));
}

// One load of the plug-in's field-map section for the span of a test.
struct Loaded
{
    // QVERIFY and QCOMPARE leave the test function when they fail. With the unload in the
    // destructor, the load is matched on that path as well, and a failure does not spread to the
    // following tests.
    Loaded() { fieldmaps::initializeMaps(); }
    ~Loaded() { fieldmaps::finalizeMaps(); }
};

// True only when all five global pointers are null, the state before the first load and after the
// last unload.
bool allNull()
{
    for (const Tabela &t : kTables) {
        if (*t.global)
            return false;
    }
    return true;
}

} // namespace

class TstFieldMaps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void counts_data();
    void counts();
    void pairs_data();
    void pairs();
    void emptyKeysOfMapaTitulo();

    void settersStoreOnlyTheirMember();
    void releaseGoesOnAfterAFailingEntry();

    void secondInitializeChangesNothing();
    void finalizeWaitsForTheLastInitialize();
    void finalizeWithoutInitializeIsHarmless();
};

// Every test starts unloaded: a leftover load would hide guard faults.
void TstFieldMaps::init()
{
    // Runs before every data row too. The two counters also catch entries or maps that outlived
    // their global pointer, which the null check alone would miss.
    QVERIFY(allNull());
    QCOMPARE(TDeDadosParaJSON::liveCount(), 0);
    QCOMPARE(fieldmaps::FieldMap::liveCount(), 0);
}

void TstFieldMaps::counts_data()
{
    QTest::addColumn<QString>("mapa");
    QTest::addColumn<int>("quantity");
    // Counts typed in by hand. They have to be changed together with kTotalEntries and the
    // expected arrays when a pair is added.
    QTest::newRow("MapaTitulo") << "MapaTitulo" << 58;
    QTest::newRow("MapaImpressao") << "MapaImpressao" << 1;
    QTest::newRow("MapaCedente") << "MapaCedente" << 11;
    QTest::newRow("MapaConta") << "MapaConta" << 10;
    QTest::newRow("MapaConvenio") << "MapaConvenio" << 15;
}

void TstFieldMaps::counts()
{
    QFETCH(QString, mapa);
    QFETCH(int, quantity);
    Loaded loaded;
    fieldmaps::FieldMap *m = *table(mapa).global;
    QVERIFY(m);
    QCOMPARE(m->count(), quantity);
    QCOMPARE(table(mapa).quantity, quantity);
    // The live count covers all maps, so it is 95 whichever map this row is about.
    QCOMPARE(TDeDadosParaJSON::liveCount(), kTotalEntries);
}

// Creates one data row for each pair, 95 in all, so that a mismatch is reported by map, position
// and property without hiding the others.
void TstFieldMaps::pairs_data()
{
    QTest::addColumn<QString>("mapa");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("keyValue");
    QTest::addColumn<QString>("column");
    QTest::addColumn<TJSONTipoCampo>("tipo");
    QTest::addColumn<QString>("propriedade");
    for (const Tabela &t : kTables) {
        for (int i = 0; i < t.quantity; ++i) {
            const Expected &e = t.pares[i];
            // Labels a row with the property, or with the key where the property is empty. This
            // gives "MapaTitulo[22] TituloValor" for a pair with a property and "MapaConta[8]
            // ContaValidacaoAtiva" for one without.
            const char *rotulo = *e.propriedade ? e.propriedade : e.keyValue;
            QTest::addRow("%s[%d] %s", t.name, i, rotulo)
                << QString::fromLatin1(t.name) << i << QString::fromLatin1(e.keyValue)
                << QString::fromLatin1(e.column) << e.tipo << QString::fromLatin1(e.propriedade);
        }
    }
}

// An ordered walk: pair i of each map is the table's row i, key included.
void TstFieldMaps::pairs()
{
    QFETCH(QString, mapa);
    QFETCH(int, indice);
    QFETCH(QString, keyValue);
    QFETCH(QString, column);
    QFETCH(TJSONTipoCampo, tipo);
    QFETCH(QString, propriedade);

    // The maps are loaded and released again for each pair, so every row is checked against a
    // fresh load.
    Loaded loaded;
    fieldmaps::FieldMap *m = *table(mapa).global;
    QVERIFY(m);
    // Checked before key() and entry() are called, so that a map that is too short fails the test
    // instead of being read past its end.
    QVERIFY(indice < m->count());
    QCOMPARE(m->key(indice), keyValue);
    const TDeDadosParaJSON *e = m->entry(indice);
    QVERIFY(e);
    QCOMPARE(e->NomeColunaDataSet(), column);
    QCOMPARE(e->NomeColunaAPI(), propriedade);
    // Compared as integers so that a failure prints both ordinals.
    QCOMPARE(int(e->TipoDoCampoJSON()), int(tipo));
}

// Many pairs of this map have no data set column and share the empty key. All 26 must survive, in
// order, which a container with unique keys would not allow.
void TstFieldMaps::emptyKeysOfMapaTitulo()
{
    Loaded loaded;
    QVERIFY(MapaTitulo);
    QStringList propriedades;
    for (int i = 0; i < MapaTitulo->count(); ++i) {
        // Collects the property names, the one thing that tells these pairs apart.
        if (MapaTitulo->key(i).isEmpty())
            propriedades << MapaTitulo->entry(i)->NomeColunaAPI();
    }
    QCOMPARE(propriedades.size(), 26);
    QCOMPARE(propriedades.first(), QStringLiteral("TituloCodDesconto"));
    QCOMPARE(propriedades.last(), QStringLiteral("TituloTipoCobranca"));
    // Equal keys must not collapse: every empty-key pair keeps its property.
    QCOMPARE(QSet<QString>(propriedades.begin(), propriedades.end()).size(), 26);
}

// Changes the three members one after the other and compares all three each time, so a setter that
// wrote to a neighbouring member would be caught. Both names are strings, and the compiler could
// not notice if they were swapped.
void TstFieldMaps::settersStoreOnlyTheirMember()
{
    TDeDadosParaJSON e(QStringLiteral("VALOR"), QStringLiteral("TituloValor"), tpMoney);
    QCOMPARE(e.NomeColunaDataSet(), QStringLiteral("VALOR"));
    QCOMPARE(e.NomeColunaAPI(), QStringLiteral("TituloValor"));
    QCOMPARE(int(e.TipoDoCampoJSON()), int(tpMoney));

    e.SetNomeColunaDataSet(QStringLiteral("DESCONTO"));
    QCOMPARE(e.NomeColunaDataSet(), QStringLiteral("DESCONTO"));
    QCOMPARE(e.NomeColunaAPI(), QStringLiteral("TituloValor"));
    QCOMPARE(int(e.TipoDoCampoJSON()), int(tpMoney));

    e.SetNomeColunaAPI(QStringLiteral("TituloValorDescontoTaxa"));
    QCOMPARE(e.NomeColunaDataSet(), QStringLiteral("DESCONTO"));
    QCOMPARE(e.NomeColunaAPI(), QStringLiteral("TituloValorDescontoTaxa"));
    QCOMPARE(int(e.TipoDoCampoJSON()), int(tpMoney));

    e.SetTipoDoCampoJSON(tpDateTime);
    QCOMPARE(e.NomeColunaDataSet(), QStringLiteral("DESCONTO"));
    QCOMPARE(e.NomeColunaAPI(), QStringLiteral("TituloValorDescontoTaxa"));
    QCOMPARE(int(e.TipoDoCampoJSON()), int(tpDateTime));
}

namespace {
// Number of calls to the release function below. It lives outside the test because that function
// is passed by plain pointer and cannot capture anything; the test sets it to 0 before use.
int gLiberacoes = 0;

// Frees the entry, then fails on the second one, as a failing release would.
void freeFailsOnTheSecond(TDeDadosParaJSON *e)
{
    // Deletes before it throws, so the failing entry is gone as well and the live count can reach
    // 0 even though one release reported an error.
    delete e;
    if (++gLiberacoes == 2)
        throw std::runtime_error("release failed");
}
} // namespace

// An exception from one release must not stop the others. With three entries and a failure on the
// second, the function is called three times, the result is 1 failure, and the list ends up empty.
void TstFieldMaps::releaseGoesOnAfterAFailingEntry()
{
    fieldmaps::FieldMap mapa;
    // The first two pairs share an empty key, so the release has to go through the list by
    // position and not by key.
    mapa.add(QString(), std::make_unique<TDeDadosParaJSON>(QString(), QStringLiteral("A"), tpString));
    mapa.add(QString(), std::make_unique<TDeDadosParaJSON>(QString(), QStringLiteral("B"), tpString));
    mapa.add(QStringLiteral("C"), std::make_unique<TDeDadosParaJSON>(QStringLiteral("C"), QStringLiteral("C"), tpInteger));
    QCOMPARE(TDeDadosParaJSON::liveCount(), 3);

    // The failure depends on this counter being exactly 2, so a value left from before would move
    // it to another entry or prevent it.
    gLiberacoes = 0;
    QCOMPARE(mapa.releaseEntries(&freeFailsOnTheSecond), 1);
    QCOMPARE(gLiberacoes, 3);
    QCOMPARE(TDeDadosParaJSON::liveCount(), 0);
    QCOMPARE(mapa.count(), 0);
    // Nothing is left for the list's own destructor to free twice.
    QCOMPARE(mapa.releaseEntries(&freeFailsOnTheSecond), 0);
    QCOMPARE(gLiberacoes, 3);
}

// A repeated load must keep the existing objects, because callers may hold pointers to them. Equal
// counts would not prove that, so the address of each map and each entry is compared.
void TstFieldMaps::secondInitializeChangesNothing()
{
    fieldmaps::initializeMaps();
    QVector<fieldmaps::FieldMap *> mapas;
    QVector<const TDeDadosParaJSON *> entries;
    // Remembers the addresses after the first load in a fixed order: map by map, and by position
    // within each map.
    for (const Tabela &t : kTables) {
        mapas << *t.global;
        for (int i = 0; i < (*t.global)->count(); ++i)
            entries << (*t.global)->entry(i);
    }
    QCOMPARE(entries.size(), kTotalEntries);

    fieldmaps::initializeMaps();
    QCOMPARE(TDeDadosParaJSON::liveCount(), kTotalEntries);
    // Runs on across all maps, matching the flat list filled above. Entry 0 of the second map, for
    // instance, is number 58 because the first one has 58 pairs.
    int k = 0;
    for (int n = 0; n < int(std::size(kTables)); ++n) {
        fieldmaps::FieldMap *m = *kTables[n].global;
        QCOMPARE(m, mapas[n]);
        QCOMPARE(m->count(), kTables[n].quantity);
        for (int i = 0; i < m->count(); ++i)
            QCOMPARE(m->entry(i), entries[k++]);
    }

    // Called twice because two loads are open. After a single call the maps would still be there.
    fieldmaps::finalizeMaps();
    fieldmaps::finalizeMaps();
    QVERIFY(allNull());
    QCOMPARE(TDeDadosParaJSON::liveCount(), 0);
}

// The unload section only frees once every load has been matched, and then
// frees every entry and list.
void TstFieldMaps::finalizeWaitsForTheLastInitialize()
{
    fieldmaps::initializeMaps();
    fieldmaps::initializeMaps();
    fieldmaps::FieldMap *titulo = MapaTitulo;

    fieldmaps::finalizeMaps();
    // The same object as before, with its contents: the first of two unloads neither frees nor
    // rebuilds anything.
    QCOMPARE(MapaTitulo, titulo);
    QCOMPARE(MapaTitulo->count(), 58);
    QCOMPARE(TDeDadosParaJSON::liveCount(), kTotalEntries);
    QCOMPARE(fieldmaps::FieldMap::liveCount(), 5);

    fieldmaps::finalizeMaps();
    QVERIFY(allNull());
    QCOMPARE(TDeDadosParaJSON::liveCount(), 0);
    QCOMPARE(fieldmaps::FieldMap::liveCount(), 0);

    // A stray extra unload must neither crash nor push the counter below
    // zero (the next load would otherwise be swallowed).
    fieldmaps::finalizeMaps();
    QVERIFY(allNull());
    // Had the extra unload taken the count to -1, this load would only bring it back to 0 and
    // MapaTitulo would remain null.
    fieldmaps::initializeMaps();
    QVERIFY(MapaTitulo);
    fieldmaps::finalizeMaps();
    QVERIFY(allNull());
    QCOMPARE(TDeDadosParaJSON::liveCount(), 0);
}

// The unload may come without any load, for instance when a start was abandoned, and must then do
// nothing.
void TstFieldMaps::finalizeWithoutInitializeIsHarmless()
{
    fieldmaps::finalizeMaps();
    QVERIFY(allNull());
    QCOMPARE(TDeDadosParaJSON::liveCount(), 0);
}

// A QCoreApplication is enough here, since no window is created, so the test also runs where there
// is no display.
QTEST_GUILESS_MAIN(TstFieldMaps)
#include "tst_fieldmaps.moc"
