#pragma once

// Column-to-JSON field maps for the outside boleto registration service.
// Each map tells, per JSON property, which dataset column feeds it and how
// its value is typed. The plug-in only builds and frees them; the consumer
// lives elsewhere.

#include "fieldmaps/FieldMap.h"

#include <QString>

// How a value is typed in JSON. The order is part of the contract: consumers
// may store or compare the ordinal.
enum class TJSONTipoCampo {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney,
};

class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON &) = delete;
    TDeDadosParaJSON &operator=(const TDeDadosParaJSON &) = delete;

    const QString &NomeColunaDataSet() const { return FNomeColunaDataSet; }
    const QString &NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }

    void SetNomeColunaDataSet(const QString &Value);
    void SetNomeColunaAPI(const QString &Value);
    void SetTipoDoCampoJSON(TJSONTipoCampo Value);

    // Entries currently alive in the process; lets tests prove that unload
    // frees every one of them.
    static int liveCount();

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// The five maps; null outside the span between load and unload.
extern fieldmaps::FieldMap *MapaTitulo;
extern fieldmaps::FieldMap *MapaImpressao;
extern fieldmaps::FieldMap *MapaCedente;
extern fieldmaps::FieldMap *MapaConta;
extern fieldmaps::FieldMap *MapaConvenio;

namespace fieldmaps {

// Load-time section: builds the five maps, each completely before the next.
// Only the first call of the process does the work; later calls just count.
void initializeMaps();

// Unload section: runs when the count of initializations drops back to zero,
// freeing map by map in creation order. Calling it with nothing initialized
// does nothing.
void finalizeMaps();

} // namespace fieldmaps
