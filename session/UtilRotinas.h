#pragma once
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db { class Query; }

// Small questions to the ERP database, each with a temporary query on
// "Data_Base" of its own; nothing is cached.

// The server's clock (SYSDATE), to the second.
QDateTime RetornaDataHoraServidor();
// The database session's current company; a null answer reads as 0.
int RetornaEmpresaAtual();
// "<Todas>" for 0 or less (no query); else the name with a-z raised, empty
// when the company does not exist.
QString RetornaNomeEmpresa(double codigoEmpresa);
// The session company's logo (a Windows bitmap); none on any failure.
std::optional<QImage> RetornaLogotipoEmpresa();
// The database login of the session.
QString RetornaUsuarioBanco();
// First row's `campoResultado` of `tabela` where `campoChave` = the key
// (bound as text) and the optional extra condition; null when no row.
// Table, columns and condition are the program's own texts, never typed.
QVariant RetornaValorCampo(const QString &tabela, const QString &campoResultado, const QString &campoChave,
                           const QString &condicao, const QVariant &valorChave);
// Replaces every occurrence, scanning left to right; the replacement is
// never scanned again. An empty text to find changes nothing.
QString SubstituiTexto(const QString &texto, const QString &localizar, const QString &substituir);
// Switches the named optional blocks of the query's SQL on or off and
// writes the SQL back (which closes the query and rebuilds its parameters).
void HabilitaBlocoSQL(db::Query &query, const QStringList &blocos, bool habilitar);

namespace session {

// Text of a key value as the run-time library writes it: a whole number
// without decimals, a date as dd/mm/yyyy.
QString valueText(const QVariant &value);

} // namespace session
