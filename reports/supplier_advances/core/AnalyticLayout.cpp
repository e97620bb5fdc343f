#include "AnalyticLayout.h"
#include "LayoutParts.h"

#include "platform/report/Band.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/FontTable.h"
#include "platform/report/Report.h"

using namespace layout;

namespace {

enum class Banda { Mestre, Movimento };
enum class Tipo { Texto, Data, Valor, ValorOuBranco, Memo };

// A column of the listing: its caption in the supplier header and the field
// printed under it, by the advance's line or by its movements.
struct Coluna
{
    const char *titulo;
    double xTitulo, wTitulo;
    bool tituloDireita;
    const char *campo;
    double xCampo, wCampo;
    bool campoDireita;
    Banda banda;
    Tipo tipo;
};

constexpr Coluna Colunas[] = {
    {"Empresa", 0.5, 13.8, true, "CODIGO_EMPRESA", 0.5, 13.8, true, Banda::Mestre, Tipo::Texto},
    {"Chave", 15.3, 13.2, true, "CHAVE", 15.3, 13.2, true, Banda::Mestre, Tipo::Texto},
    {"Título", 30.2, 17.2, false, "NUMERO_TITULO", 30.2, 17.2, false, Banda::Mestre, Tipo::Texto},
    {"Data", 48.7, 15.3, false, "DATA", 48.7, 15.3, false, Banda::Mestre, Tipo::Data},
    {"O. Compra", 64.8, 20.1, false, "ORDEM_COMPRA", 64.8, 20.1, false, Banda::Mestre, Tipo::Texto},
    {"O. Venda", 86.0, 14.5, false, "ID_ORDEM_VENDA", 86.0, 14.5, false, Banda::Mestre, Tipo::Texto},
    {"Adiantamento", 102.1, 21.7, true, "VALOR_ADIANTAMENTO", 102.1, 21.7, true, Banda::Mestre, Tipo::Valor},
    {"Compensado", 128.1, 19.6, true, "COMPENSADO", 126.2, 19.8, true, Banda::Movimento, Tipo::ValorOuBranco},
    {"Ressarcido", 157.2, 16.4, true, "RESARCIDO", 146.9, 25.4, true, Banda::Movimento, Tipo::ValorOuBranco},
    {"Saldo", 186.8, 7.9, true, "SALDO", 177.3, 17.5, true, Banda::Movimento, Tipo::Valor},
    // Ends 1.5 mm before the date beside it, so the two never read as one.
    {"Tit/Docto", 199.0, 12.7, true, "DOC", 199.8, 31.0, false, Banda::Movimento, Tipo::Memo},
    {"Data", 231.8, 6.1, false, "DATA_DOC", 232.3, 19.6, false, Banda::Movimento, Tipo::Data},
    {"Valor", 265.4, 7.7, true, "VALOR_DOC", 255.8, 17.3, true, Banda::Movimento, Tipo::Valor},
};

const Coluna &coluna(const char *campo)
{
    for (const Coluna &c : Colunas)
        if (qstrcmp(c.campo, campo) == 0)
            return c;
    Q_UNREACHABLE();
}

Qt::Alignment alinhamento(bool direita)
{
    return direita ? Qt::AlignRight : Qt::AlignLeft;
}

// The listing as its current row shows it, with the purchase orders cut to
// the width of their column: an advance paid for several orders shows as
// many whole orders as fit, then an ellipsis for the rest (files keep the
// whole list).
class TextoNaColuna : public rpt::DataPipeline
{
public:
    TextoNaColuna(rpt::DataPipeline *listagem, const QString &campo, const rpt::Font &fonte, double larguraMm)
        : m_listagem(listagem), m_campo(campo), m_largura(larguraMm)
    {
        name = listagem->name;
        m_fonte = m_fontes.indexOf(fonte);
    }

    bool isOpen() const override { return m_listagem->isOpen(); }
    void open() override
    {
        if (!m_listagem->isOpen())
            m_listagem->open();
    }
    void close() override {}
    // The listing's own cursor moves; this one only reads it.
    void first() override {}
    void next() override {}
    bool eof() const override { return m_listagem->eof(); }
    int recNo() const override { return m_listagem->recNo(); }
    int recordCount() const override { return m_listagem->recordCount(); }
    bool hasRow(int row) override { return m_listagem->hasRow(row); }
    int fieldIndex(const QString &fieldName) const override { return m_listagem->fieldIndex(fieldName); }
    QVariant value(int field) const override { return corta(field, m_listagem->value(field)); }
    QVariant valueAt(int row, int field) const override { return corta(field, m_listagem->valueAt(row, field)); }

private:
    QVariant corta(int field, const QVariant &v) const
    {
        if (v.isNull() || field != m_listagem->fieldIndex(m_campo))
            return v;
        const QString texto = v.toString();
        if (cabe(texto))
            return texto;
        const QString separador = QStringLiteral(", ");
        const QString resto = separador + QChar(0x2026);
        QString visivel;
        for (const QString &ordem : texto.split(separador)) {
            const QString mais = visivel.isEmpty() ? ordem : visivel + separador + ordem;
            if (!cabe(mais + resto))
                break;
            visivel = mais;
        }
        return visivel.isEmpty() ? m_fontes.elided(m_fonte, texto, m_largura) : visivel + resto;
    }

    bool cabe(const QString &texto) const { return m_fontes.widthMm(m_fonte, texto) <= m_largura + 1e-6; }

    rpt::DataPipeline *m_listagem;
    QString m_campo;
    double m_largura;
    rpt::FontTable m_fontes;
    int m_fonte = -1;
};

// Page header: the shared top, then five caption lines from the first row.
void montaCabecalho(rpt::Report &r, AnalyticLayout &l)
{
    rpt::Band &h = r.pageHeader();
    h.height = 42.6;
    CabecalhoComum comum = montaCabecalhoComum(
        h, {QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Analítico"), QStringLiteral("ppImage2"),
            QStringLiteral("myCheckBox1"), 223.0, QStringLiteral("myCheckBox2"), 254.3, 37.3});
    l.ppImage2 = comum.logo;
    l.myCheckBox1 = comum.pendentes;
    l.myCheckBox2 = comum.compensados;

    const rpt::Font rotuloFont = arial(10, true, true);
    const rpt::Font valorFont = arial(10, false, true);
    constexpr double lh = 4.4;
    auto linha = [&](double top, const QString &name, const QString &caption, const QString &field) {
        rotulo(h, QStringLiteral("lbl") + name, caption, QRectF(0, top, 27.2, lh), rotuloFont, Qt::AlignRight);
        if (!field.isEmpty())
            campo(h, QStringLiteral("txt") + name, field, QRectF(27.5, top, 125.0, lh), valorFont);
    };
    auto direita = [&](double top, const QString &name, const QString &caption, const QString &field) {
        rotulo(h, QStringLiteral("lbl") + name, caption, QRectF(120.0, top, 35.6, lh), rotuloFont, Qt::AlignRight);
        campo(h, QStringLiteral("txt") + name, field, QRectF(156.9, top, 64.0, lh), valorFont);
    };
    linha(19.3, QStringLiteral("Empresa"), QStringLiteral("Empresa:"), QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    direita(19.3, QStringLiteral("OrdemCompra"), QStringLiteral("Ordem Compra:"), QStringLiteral("P_ORDEM_COMPRA"));
    linha(23.8, QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor:"), QStringLiteral("RAZAO_FORNECEDOR"));
    direita(23.8, QStringLiteral("OrdemVenda"), QStringLiteral("Ordem Venda:"), QStringLiteral("P_ORDEM_VENDA"));
    linha(28.3, QStringLiteral("ContaContabil"), QStringLiteral("Conta Contábil:"), QStringLiteral("CONTA_CONTABIL"));
    linha(33.1, QStringLiteral("Periodo"), QStringLiteral("Período:"), QString());
    campo(h, QStringLiteral("txtDataInicial"), QStringLiteral("DATA_INICIAL"), QRectF(27.5, 33.1, 18.6, lh), valorFont,
          Qt::AlignLeft, FormatoData);
    rotulo(h, QStringLiteral("lblA"), QStringLiteral(" a "), QRectF(46.1, 33.1, 4.6, lh), valorFont, Qt::AlignHCenter);
    campo(h, QStringLiteral("txtDataFinal"), QStringLiteral("DATA_FINAL"), QRectF(50.7, 33.1, 18.6, lh), valorFont,
          Qt::AlignLeft, FormatoData);
    linha(37.6, QStringLiteral("DataBase"), QStringLiteral("Data Base:"), QString());
    campo(h, QStringLiteral("txtDataBase"), QStringLiteral("DATA_BASE"), QRectF(27.5, 37.6, 18.6, lh), valorFont,
          Qt::AlignLeft, FormatoData);
    regua(h, 42.3, QStringLiteral("lnCabecalho"));
}

// The column captions from `top`, and the rule under them at the band's
// bottom.
void montaTitulosColunas(rpt::Band &b, double top)
{
    int i = 0;
    for (const Coluna &c : Colunas) {
        rotulo(b, QStringLiteral("lblColuna%1").arg(++i), QString::fromUtf8(c.titulo),
               QRectF(c.xTitulo, top, c.wTitulo, 3.6), arial(8, true), alinhamento(c.tituloDireita));
    }
    rpt::Line &l = b.addLine(QRectF(0, b.height - 0.3, LarguraUtil, 0.3), rpt::LinePosition::Bottom);
    l.name = QStringLiteral("lnColunas");
}

// Supplier header: the grey bar with the supplier, the column captions.
void montaCabecalhoFornecedor(rpt::Group &g)
{
    rpt::Band &h = g.header();
    h.height = 15.6;
    h.printsColumnHeader = true;
    rpt::Shape &barra = h.addShape(QRectF(0, 3.4, LarguraUtil, 5.3), QColor(192, 192, 192), false);
    barra.name = QStringLiteral("shpFornecedor");
    rotulo(h, QStringLiteral("lblGrupoFornecedor"), QStringLiteral("Fornecedor:"), QRectF(0, 3.9, 20.6, 4.4),
           arial(10), Qt::AlignRight);
    campo(h, QStringLiteral("txtDescricaoFornecedor"), QStringLiteral("DESCRICAO_FORNECEDOR"),
          QRectF(21.4, 3.9, 200.0, 4.4), arial(10));
    montaTitulosColunas(h, 10.6);
}

// The captions again on a page that goes on with a supplier or holds only
// the TOTAL line, so that every number printed has its column's name.
void montaTitulosContinuacao(rpt::Report &r)
{
    rpt::Band &b = r.columnHeader();
    b.height = 5.3;
    montaTitulosColunas(b, 0.6);
}

// Every column's text stays inside its column: what does not fit is cut
// with an ellipsis instead of running into the next column.
void montaCampo(rpt::Band &band, const Coluna &c, double top, double height)
{
    const QRectF box(c.xCampo, top, c.wCampo, height);
    const QString name = QStringLiteral("txt") + QString::fromLatin1(c.campo);
    const QString field = QString::fromLatin1(c.campo);
    rpt::TextComponent *texto = nullptr;
    switch (c.tipo) {
    case Tipo::Texto:
        texto = &campo(band, name, field, box, arial(8), alinhamento(c.campoDireita));
        break;
    case Tipo::Data:
        texto = &campo(band, name, field, box, arial(8), alinhamento(c.campoDireita), FormatoData);
        break;
    case Tipo::Valor:
        texto = &campo(band, name, field, box, arial(8), alinhamento(c.campoDireita), FormatoValor);
        break;
    case Tipo::ValorOuBranco: {
        rpt::DBText &t = campo(band, name, field, box, arial(8), alinhamento(c.campoDireita), FormatoValor);
        t.blankWhenZero = true;
        texto = &t;
        break;
    }
    case Tipo::Memo: {
        rpt::DBMemo &m = band.addDBMemo(field, box, arial(8));
        m.name = name;
        m.stretch = true;
        texto = &m;
        break;
    }
    }
    texto->elide = true;
}

// One line per advance, its movements in the sub-report from the band's top.
void montaDetalhe(rpt::Report &r, AnalyticLayout &l, rpt::DataPipeline *movimentos)
{
    rpt::Band &d = r.detail();
    d.height = 4.5;
    d.canGrow = true;
    l.ppDetailBand1 = &d;

    l.ppSubReport1 = &d.addSubReport(QRectF(0, 0, LarguraUtil, 4.5), movimentos);
    l.ppSubReport1->name = QStringLiteral("ppSubReport1");
    rpt::SubReport &sub = *l.ppSubReport1;
    sub.title().height = 1.06;
    sub.detail().height = 3.2;
    sub.detail().canGrow = true;
    sub.summary().height = 0;
    for (const Coluna &c : Colunas)
        if (c.banda == Banda::Movimento)
            montaCampo(sub.detail(), c, 0.24, 2.96);

    for (const Coluna &c : Colunas)
        if (c.banda == Banda::Mestre)
            montaCampo(d, c, 1.3, 3.2);

    const Coluna &ordens = coluna("ORDEM_COMPRA");
    l.ordersInColumn = std::make_shared<TextoNaColuna>(r.pipeline, QString::fromLatin1(ordens.campo), arial(8),
                                                        ordens.wCampo);
    static_cast<rpt::DBText *>(d.find(QStringLiteral("txtORDEM_COMPRA")))->pipeline = l.ordersInColumn.get();
}

rpt::DBCalc &total(rpt::Band &band, const QString &name, const QString &field, rpt::CalcType type,
                   const char *colunaCampo, double top, rpt::Group *reset, bool blankWhenZero)
{
    const Coluna &c = coluna(colunaCampo);
    rpt::DBCalc &calc =
        band.addDBCalc(field, type, QRectF(c.xCampo, top, c.wCampo, 3.4), arial(8, true), Qt::AlignRight, FormatoValor);
    calc.name = name;
    calc.resetGroup = reset;
    calc.blankWhenZero = blankWhenZero;
    return calc;
}

rpt::Variable &saldo(rpt::Band &band, const QString &name, double top)
{
    const Coluna &c = coluna("SALDO");
    rpt::Variable &v = band.addVariable(QRectF(c.xCampo, top, c.wCampo, 3.4), arial(8, true), Qt::AlignRight,
                                        FormatoSaldo);
    v.name = name;
    v.blankWhenZero = false;
    return v;
}

// Supplier totals. Every row of a supplier carries the supplier's window
// sums, so their maximum is that sum.
void montaRodapeFornecedor(rpt::Group &g, AnalyticLayout &l)
{
    rpt::Band &f = g.footer();
    f.height = 5.6;
    regua(f, 0, QStringLiteral("lnTotalFornecedor"));
    constexpr double top = 1.1;
    rotulo(f, QStringLiteral("lblTotalFornecedor"), QStringLiteral("Total:"), QRectF(1.1, top, 15.0, 3.4),
           arial(8, true));
    l.DBCalc1 = &total(f, QStringLiteral("DBCalc1"), QStringLiteral("VALOR_ADIANTAMENTO"), rpt::CalcType::Sum,
                       "VALOR_ADIANTAMENTO", top, &g, false);
    l.DBCalc7 = &total(f, QStringLiteral("DBCalc7"), QStringLiteral("TOTAL_COMPENSADO"), rpt::CalcType::Max,
                       "COMPENSADO", top, &g, true);
    l.DBCalc8 = &total(f, QStringLiteral("DBCalc8"), QStringLiteral("TOTAL_RESARCIDO"), rpt::CalcType::Max,
                       "RESARCIDO", top, &g, true);
    l.ppVariable1 = &saldo(f, QStringLiteral("ppVariable1"), top);
}

void montaSumario(rpt::Report &r, AnalyticLayout &l)
{
    rpt::Band &s = r.summary();
    s.height = 8.7;
    regua(s, 0, QStringLiteral("lnTotal"));
    constexpr double top = 0.8;
    rotulo(s, QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), QRectF(1.1, top, 15.0, 3.4), arial(8, true));
    l.DBCalc2 = &total(s, QStringLiteral("DBCalc2"), QStringLiteral("VALOR_ADIANTAMENTO"), rpt::CalcType::Sum,
                       "VALOR_ADIANTAMENTO", top, nullptr, false);
    l.DBCalc3 = &total(s, QStringLiteral("DBCalc3"), QStringLiteral("T_COMPENSADO"), rpt::CalcType::Sum,
                       "COMPENSADO", top, nullptr, true);
    l.DBCalc4 = &total(s, QStringLiteral("DBCalc4"), QStringLiteral("T_RESARCIDO"), rpt::CalcType::Sum,
                       "RESARCIDO", top, nullptr, true);
    l.ppVariable2 = &saldo(s, QStringLiteral("ppVariable2"), top);
    regua(s, 4.5, QStringLiteral("lnTotal2"));
}

} // namespace

AnalyticLayout AnalyticLayout::build(rpt::Report &r, rpt::DataPipeline *ppDBPipeline1,
                                       rpt::DataPipeline *ppDBPipeline3)
{
    AnalyticLayout l;
    configuraPagina(r);
    r.name = QStringLiteral("ppReport1");
    r.cachePages = true;
    r.pipeline = ppDBPipeline1;

    montaCabecalho(r, l);

    l.ppGroup1 = &r.addGroup(QStringLiteral("CODIGO_FORNECEDOR"));
    l.ppGroup1->keepTogether = true;
    l.ppGroup1->setOutline(QStringLiteral("DESCRICAO_FORNECEDOR"));   // a node per supplier
    montaCabecalhoFornecedor(*l.ppGroup1);
    montaTitulosContinuacao(r);

    // Each advance stays on one page with its movements where possible.
    l.ppGroup2 = &r.addGroup(QStringLiteral("CHAVE"));
    l.ppGroup2->keepTogether = true;

    montaDetalhe(r, l, ppDBPipeline3);
    montaRodapeFornecedor(*l.ppGroup1, l);
    montaSumario(r, l);

    rpt::Band &f = r.pageFooter();
    f.height = 6.9;
    RodapeComum rodape = montaRodape(f, {QStringLiteral("ppNomeUsuario2"), 177.3, 190.5, 270.9, 282.3});
    l.ppNomeUsuario2 = rodape.usuario;

    // The layout's script: the balances are the totals' difference.
    rpt::DBCalc *c1 = l.DBCalc1, *c7 = l.DBCalc7, *c8 = l.DBCalc8;
    l.ppVariable1->onCalc = [c1, c7, c8] { return QVariant(c1->value() - c7->value() - c8->value()); };
    rpt::DBCalc *c2 = l.DBCalc2, *c3 = l.DBCalc3, *c4 = l.DBCalc4;
    l.ppVariable2->onCalc = [c2, c3, c4] { return QVariant(c2->value() - c3->value() - c4->value()); };

    // Without rows the TOTAL line still prints its four zeros.
    preparaListagemVazia(r, ppDBPipeline1, QStringLiteral("RAZAO_FORNECEDOR"));
    r.summary().beforePrint = [c3, c4, ppDBPipeline1] {
        c3->blankWhenZero = c4->blankWhenZero = !semLinhas(ppDBPipeline1);
    };
    return l;
}
