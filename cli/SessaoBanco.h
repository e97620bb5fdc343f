#pragma once
#include <QString>
#include <memory>

class Database;

// The runner's own database session: a Qt SQL connection opened with the
// deployment's settings (VORTA_DB_SETTINGS or VORTA_DB_*), the database
// component "Data_Base" attached to it, and the session's current company
// set as the ERP's programs expect to find it. Failures throw DatabaseError.
class SessaoBanco
{
public:
    SessaoBanco();
    ~SessaoBanco();
    SessaoBanco(const SessaoBanco &) = delete;
    SessaoBanco &operator=(const SessaoBanco &) = delete;

    void conecta(int empresaSessao);

    static const QString NomeConexao;

private:
    std::unique_ptr<Database> m_database;
    bool m_aberta = false;
};
