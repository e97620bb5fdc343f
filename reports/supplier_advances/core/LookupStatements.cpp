/*
 * Composes the SQL of the search dialogs and checks the year typed for the purchase order one. The
 * supplier and commitment statements are fixed text, while the other two append criteria from
 * numbers. A 0 means different things there: purchaseOrderLookup drops the criterion,
 * salesOrderLookup still compares with it.
 */
#include "LookupStatements.h"

#include <QCoreApplication>
#include <cmath>

namespace advances {

// The extra row with code 0 lets the user pick "all" from the list, the meaning 0 has in Filters.
QString supplierLookup()
{
    return QStringLiteral("SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", "
                          "nome_fantasia \"Fantasia\" FROM VORTA_MAT.Fornecedor "
                          "UNION ALL SELECT '< Todos >', 0, '', '' FROM dual");
}

QString commitmentLookup()
{
    return QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Código\" FROM VORTA_GER.empenho "
                          "WHERE ativo = 1 AND tipo_empenho_financeiro = 1");
}

QString salesOrderLookup(qint64 company)
{
    return QStringLiteral("SELECT id_ordem_venda \"Código\", numero_referencia_frigorifico \"Contrato\", "
                          "descricao \"Descrição\" FROM vorta_ven.ordem_venda WHERE codigo_empresa = ")
           + QString::number(company) + QStringLiteral(" ORDER BY id_ordem_venda DESC");
}

QString purchaseOrderLookup(double supplier, double year, qint64 company)
{
    // The permission test is present in every case, so each optional criterion can simply start
    // with AND.
    QString sql = QStringLiteral("SELECT DISTINCT OC.NUMERO_ORDEM_COMPRA \"Número\", OC.ANO_ORDEM_COMPRA \"Ano\" "
                                 "FROM VORTA_MAT.ORDEM_COMPRA OC "
                                 "WHERE vorta.permissao_empresa(OC.CODIGO_EMPRESA) = 1");
    // Going through qint64 writes 1234567 in full; QString::number on the double itself would give
    // 1.23457e+06.
    if (supplier != 0)
        sql += QStringLiteral(" AND OC.CODIGO_FORNECEDOR = ") + QString::number(qint64(std::trunc(supplier)));
    if (year != 0)
        sql += QStringLiteral(" AND OC.ANO_ORDEM_COMPRA = ") + QString::number(qint64(std::trunc(year)));
    if (company != 0)
        sql += QStringLiteral(" AND OC.CODIGO_EMPRESA = ") + QString::number(company);
    return sql + QStringLiteral(" ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA");
}

std::optional<Refusal> checkPurchaseYear(const QString &yearText)
{
    bool ok = false;
    // Empty text or "12a" leaves ok false. "0" converts but fails the second test, and blanks
    // around a number are trimmed away.
    const qint64 year = yearText.trimmed().toLongLong(&ok);
    if (ok && year != 0)
        return {};
    return Refusal{QCoreApplication::translate("TF_RelAcompanhamentoAdiantFornec",
                                               "Deve ser informado um ano válido para a Ordem Compra. Favor verificar !"),
                   Severity::Warning, QStringLiteral("edtAnoOrdemCompra")};
}

} // namespace advances
