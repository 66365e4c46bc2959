#pragma once

#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace quorvel::db {

// What an older database file is, from its first bytes (never from its name).
enum class TipoBaseAntiga {
    Desconhecida, // neither kind, or the file cannot be read
    SQLite,       // an older database of this program
    Jet           // a database of the older Windows installations
};
TipoBaseAntiga reconhece_base_antiga(const QString& ficheiro);

// Results of a copy routine.
inline constexpr int copia_escrita = 1; // rows were written
inline constexpr int copia_vazia = 0;   // nothing to copy (no rows, or all already present)
inline constexpr int copia_falhou = -1; // the copy failed, or its last row was refused

// What the copy of one table did.
struct ResultadoTabela {
    QString tabela; // the table word of the log lines: "empresas", "clientes", ...
    int resultado = copia_vazia;
    int copiados = 0;
    int existentes = 0;  // skipped: already present
    int recusados = 0;   // refused by the database (logged)
    bool falhou = false; // the whole copy was taken back (motivo says why)
    QString motivo;
};

// The line of a table in the summary: "clientes: 3 copiados, 1 já existentes, 0 recusados",
// or why its copy was taken back.
QString texto_resultado(const ResultadoTabela& r);

// How a transfer ended.
enum class FimTransferenciaBD {
    Concluida,        // every table tried (resultados() says what each did)
    Ilegivel,         // the old file is neither kind of database, or cannot be read
    MesmaBase,        // the old file is the current database itself
    SemCopiaSeguranca // the current database could not be copied aside: nothing was written
};

// How the rows of a table copy are written on a server: first without a savepoint per row;
// a row refused then asks for the copy to be run again with them.
struct ModoLinhas {
    bool pontos = false;
    bool pedido = false;
};

// One transfer of an older database into the current main database: the companies, clients,
// staff, suppliers, accounts, RAD files and RAD authorisations are added, never replaced;
// clients, staff and suppliers go to the company given (code 0 when none). The old file is
// read whole first; the current database is copied aside before the first row is written;
// each table's copy is one transaction, so a table is copied whole or not at all.
class TransferenciaBD final {
public:
    TransferenciaBD(QString origem, EmpresaActiva empresa);

    // Called while rows are copied (every few hundred rows and at each table's end), and with
    // no table and no count while a Jet file is read.
    using Progresso = std::function<void(const QString& tabela, qint64 feitos, qint64 total)>;
    void define_progresso(Progresso p) { m_progresso = std::move(p); }

    // Runs the transfer into the open database destino, whose file is ficheiro_destino.
    FimTransferenciaBD executa(clsBaseDados& destino, const QString& ficheiro_destino);

    // The copy routines (run by executa, in this order, once the old file has been read).
    int InsEmpresas();
    int InsClientes();
    int InsPessoal();
    int InsFornecedores();
    int InsContas();
    int InsFicheirosRAD();
    int InsRAD();

    const std::vector<ResultadoTabela>& resultados() const { return m_resultados; }
    // True when some routine wrote rows.
    bool algum_escrito() const;
    bool alguma_falhou() const;
    // The copy of the current database made before the first row was written ("" if none).
    const QString& copia() const { return m_copia; }
    // The summary's first line: where that copy is, or that a database on a server is not copied.
    QString linha_copia() const;
    // Why the transfer did not run (Ilegivel, SemCopiaSeguranca).
    const QString& erro() const { return m_erro; }
    // Whether the old file is read with the older network's table and column names.
    bool nomes_qtl() const { return m_qtl; }

private:
    bool le_origem();
    Recordset* tabela(const QString& nome);
    int copia_tabela(const QString& palavra, const QString& nome_origem,
                     const std::function<bool(Recordset&, ResultadoTabela&)>& por_linha,
                     const std::function<void()>& recomeco = {});
    int copia_terceiro(const QString& palavra, const QString& nome_origem);
    void acerta_contador(const QString& tabela, const QString& coluna);

    QString m_origem;
    EmpresaActiva m_empresa;
    bool m_qtl = false;
    // The RAD files' old numbers and their numbers here, for the authorisations that name them.
    QHash<qint64, qint64> m_ficheiros_rad;
    clsBaseDados* m_destino = nullptr;
    QHash<QString, Recordset> m_tabelas;
    std::vector<ResultadoTabela> m_resultados;
    QString m_copia;
    bool m_no_servidor = false;
    ModoLinhas m_modo;
    QString m_erro;
    Progresso m_progresso;
};

} // namespace quorvel::db
