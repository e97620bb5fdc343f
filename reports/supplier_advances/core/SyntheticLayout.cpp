#include "SyntheticLayout.h"
#include "LayoutParts.h"

#include "platform/report/Band.h"
#include "platform/report/Report.h"

using namespace layout;

namespace {

struct Coluna
{
    const char *titulo;
    double x, w;
    bool direita;
    const char *campo;
    const QString *formato;
    const char *total;   // name of the summary's sum, none for the supplier
};

const Coluna Colunas[] = {
    {"Fornecedor", 6.9, 98.7, false, "DESCRICAO_FORNECEDOR", nullptr, nullptr},
    {"Total", 106.9, 25.9, true, "VALOR_ADIANTAMENTO", &FormatoValor, "DBCalc5"},
    {" % ", 134.1, 23.5, true, "PERCENTUAL", &FormatoPercentual, "DBCalc6"},
    {"Compensado", 159.0, 25.9, true, "COMPENSADO", &FormatoValor, "DBCalc9"},
    {"Ressarcido", 186.5, 25.9, true, "RESARCIDO", &FormatoValor, "DBCalc10"},
    {"Saldo", 213.8, 25.9, true, "SALDO", &FormatoValor, "DBCalc11"},
};

Qt::Alignment alinhamento(bool direita)
{
    return direita ? Qt::AlignRight : Qt::AlignLeft;
}

void montaCabecalho(rpt::Report &r, SyntheticLayout &l)
{
    rpt::Band &h = r.pageHeader();
    h.height = 43.1;
    CabecalhoComum comum = montaCabecalhoComum(
        h, {QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Sintético"), QStringLiteral("ppImage1"),
            QStringLiteral("myCheckBox3"), 223.0, QStringLiteral("myCheckBox4"), 254.8, 32.8});
    l.ppImage1 = comum.logo;
    l.myCheckBox3 = comum.pendentes;
    l.myCheckBox4 = comum.compensados;

    constexpr double lh = 4.4;
    auto linha = [&](double top, const QString &name, const QString &caption, const QString &field) {
        rotulo(h, QStringLiteral("lbl") + name, caption, QRectF(0, top, 27.2, lh), arial(10, true), Qt::AlignRight);
        if (!field.isEmpty())
            campo(h, QStringLiteral("txt") + name, field, QRectF(27.5, top, 125.0, lh), arial(10));
    };
    auto ordem = [&](double top, const QString &name, const QString &caption, const QString &field) {
        rotulo(h, QStringLiteral("lbl") + name, caption, QRectF(120.0, top, 35.6, lh), arial(10, true, true),
               Qt::AlignRight);
        campo(h, QStringLiteral("txt") + name, field, QRectF(156.9, top, 64.0, lh), arial(10, false, true));
    };
    linha(19.3, QStringLiteral("Empresa"), QStringLiteral("Empresa:"), QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    ordem(19.3, QStringLiteral("OrdemCompra"), QStringLiteral("Ordem Compra:"), QStringLiteral("P_ORDEM_COMPRA"));
    linha(23.8, QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor:"), QStringLiteral("RAZAO_FORNECEDOR"));
    ordem(23.8, QStringLiteral("OrdemVenda"), QStringLiteral("Ordem Venda:"), QStringLiteral("P_ORDEM_VENDA"));
    linha(28.3, QStringLiteral("ContaContabil"), QStringLiteral("Conta Contábil:"), QStringLiteral("CONTA_CONTABIL"));
    linha(32.8, QStringLiteral("Periodo"), QStringLiteral("Período:"), QString());
    campo(h, QStringLiteral("txtDataInicial"), QStringLiteral("DATA_INICIAL"), QRectF(27.5, 32.8, 18.6, lh), arial(10),
          Qt::AlignLeft, FormatoData);
    rotulo(h, QStringLiteral("lblA"), QStringLiteral(" a "), QRectF(46.1, 32.8, 4.6, lh), arial(10), Qt::AlignHCenter);
    campo(h, QStringLiteral("txtDataFinal"), QStringLiteral("DATA_FINAL"), QRectF(50.7, 32.8, 18.6, lh), arial(10),
          Qt::AlignLeft, FormatoData);

    regua(h, 37.8, QStringLiteral("lnColunasTopo"));
    int i = 0;
    for (const Coluna &c : Colunas)
        rotulo(h, QStringLiteral("lblColuna%1").arg(++i), QString::fromUtf8(c.titulo), QRectF(c.x, 38.4, c.w, lh),
               arial(10, true), alinhamento(c.direita));
    regua(h, 42.9, QStringLiteral("lnColunas"));
}

void montaDetalhe(rpt::Report &r)
{
    rpt::Band &d = r.detail();
    d.height = 4.0;
    for (const Coluna &c : Colunas)
        campo(d, QStringLiteral("txt") + QString::fromLatin1(c.campo), QString::fromLatin1(c.campo),
              QRectF(c.x, 0.3, c.w, 3.6), arial(9), alinhamento(c.direita), c.formato ? *c.formato : QString());
}

void montaSumario(rpt::Report &r, SyntheticLayout &l)
{
    rpt::Band &s = r.summary();
    s.height = 11.4;
    regua(s, 0, QStringLiteral("lnTotal"));
    constexpr double top = 0.5;
    rotulo(s, QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), QRectF(6.9, top, 30.0, 4.3), arial(10, true));
    for (const Coluna &c : Colunas) {
        if (!c.total)
            continue;
        rpt::DBCalc &calc = s.addDBCalc(QString::fromLatin1(c.campo), rpt::CalcType::Sum, QRectF(c.x, top, c.w, 4.3),
                                        arial(10, true), Qt::AlignRight, *c.formato);
        calc.name = QString::fromLatin1(c.total);
        const QString field = QString::fromLatin1(c.campo);
        if (field == QLatin1String("VALOR_ADIANTAMENTO"))
            l.DBCalc5 = &calc;
        else if (field == QLatin1String("PERCENTUAL"))
            l.DBCalc6 = &calc;
        else if (field == QLatin1String("COMPENSADO"))
            l.DBCalc9 = &calc;
        else if (field == QLatin1String("RESARCIDO"))
            l.DBCalc10 = &calc;
        else
            l.DBCalc11 = &calc;
    }
    regua(s, 5.0, QStringLiteral("lnTotal2"));
}

} // namespace

SyntheticLayout SyntheticLayout::build(rpt::Report &r, rpt::DataPipeline *ppDBPipeline2)
{
    SyntheticLayout l;
    configuraPagina(r);
    r.name = QStringLiteral("ppReport2");
    r.pipeline = ppDBPipeline2;

    montaCabecalho(r, l);
    montaDetalhe(r);
    montaSumario(r, l);

    rpt::Band &f = r.pageFooter();
    f.height = 9.5;
    RodapeComum rodape = montaRodape(f, {QStringLiteral("ppNomeUsuario1"), 172.2, 184.7, 270.1, 281.5});
    l.ppNomeUsuario1 = rodape.usuario;
    preparaListagemVazia(r, ppDBPipeline2, QStringLiteral("RAZAO_FORNECEDOR_SINTETICO"));
    return l;
}
