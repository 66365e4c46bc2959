#pragma once

#include "reports/ModeloRelatorio.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::reports {

// Prepares the report database once per run: 1, or 0 after a failure (shown and logged).
// A database that cannot be opened gives 1 and is tried again at the next call.
int abre_tabela_report();
// Forgets the preparation (start of a run; tests).
void reinicia_tabela_report();

// Opens the report database for one document; false after telling the user and the log
// why it cannot be.
bool abre_report(db::clsBaseDados& bd);

// A printing routine's own failure, as every document reports it: the anomaly message
// "FUNCAO <rotina> : ERRO N. :<numero> - <texto>" and the log line.
void falha_impressao(const QString& rotina, int numero, const QString& texto);

// The rows of one document as the staging tables hold them.
struct DocumentoRelatorio {
    ModeloRelatorio modelo;
    // cab1..cab10, rod1, rod2 in that order; "" where the row has none.
    QStringList cabecalho;
    bool tem_cabecalho = false;
    std::vector<std::pair<int, QString>> linhas; // (nlinha, detalhe), in nlinha order
};

inline constexpr int colunas_cabecalho = 12;
// Name of heading column i (0-based): cab1..cab10, rod1, rod2.
QString coluna_cabecalho(int i);

// Writes one document into tmpcab1/tmpdet1 on an open report database, all inside one
// transaction the caller commits. A statement that fails is logged and skipped, so the
// document is printed without that row.
class EncenacaoRelatorio final {
public:
    explicit EncenacaoRelatorio(db::clsBaseDados& bd);
    // Begins the transaction and empties both tables.
    void comeca();
    // A heading row with the given columns (names from coluna_cabecalho) and texts; a null
    // QString stores no value.
    void cabecalho(const QStringList& colunas, const QStringList& textos);
    void linha(int nlinha, const QString& texto);
    void conclui();

private:
    db::clsBaseDados& m_bd;
    bool m_preparado = false;
};

// Reads the staged document back, with the template given. Empty, with the reason in erro,
// when the report database cannot be read.
std::optional<DocumentoRelatorio> le_documento_encenado(const ModeloRelatorio& modelo, QString& erro);

// Where a staged document is printed, given by whoever asks for the print: the order screens
// pass their print preview, the command line and the tests a collector for a PDF file.
class DestinoRelatorio {
public:
    virtual ~DestinoRelatorio() = default;
    // True when printed (or the user closed the preview); false with erro otherwise.
    virtual bool imprime(const DocumentoRelatorio& doc, QString& erro) = 0;
};
// Error numbers of the report engine, for the routines' failure messages.
inline constexpr int erro_modelo_relatorio = 20504;
inline constexpr int erro_dados_relatorio = 20505;
inline constexpr int erro_impressao_relatorio = 20506;

// Runs the engine: reads the template and the staged rows and hands them to destino.
// 0 on success, otherwise one of the numbers above with the reason in erro.
int executa_relatorio(const QString& caminho_modelo, DestinoRelatorio& destino, QString& erro);
// The same with a template already read.
int executa_relatorio(const ModeloRelatorio& modelo, DestinoRelatorio& destino, QString& erro);

} // namespace quorvel::reports
