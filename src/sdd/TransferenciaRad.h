#pragma once

#include "db/EmpresaActiva.h"

#include <QString>

#include <functional>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::sdd {

// The four counters of a transfer, as the RAD screen shows them.
struct ContadoresRad {
    qint64 linhas = 0;           // "Nº linhas no ficheiro"
    qint64 novos = 0;            // "Nº de Registos Novos Transferidos para a  BD"
    qint64 alterados = 0;        // "Nº de Registos Alterados na  BD"
    qint64 nao_transferidos = 0; // "Nº de Registos Não Transferidos"
};

// How a transfer ended.
enum class FimTransferencia {
    Concluida,        // the whole file was read
    CredorAlheio,     // stopped at a line of another creditor; the lines before it were kept
    Cancelada,        // stopped by the user; the lines before it were kept
    SemFicheiro,      // no file at the path: nothing happened
    FicheiroInvalido, // the file cannot be read, is binary or its name cannot be recorded: nothing kept
    FalhaBaseDados,   // the database refused the work: nothing of this run kept
};

// One transfer of a RAD file into the RAD table, for the company it was given (copied when
// the run is made, whatever company becomes active meanwhile). The screen and the command line
// each make one per transfer.
class TransferenciaRad final {
public:
    TransferenciaRad(QString caminho, db::EmpresaActiva empresa);

    // Called with the counters every intervalo_ms or so while the transfer runs, and once at
    // the end: the screen shows them and lets events run there (its "Cancelar" calls cancela()).
    void define_progresso(std::function<void(const ContadoresRad&)> progresso, int intervalo_ms = 40);
    // Asks the running transfer to stop after the current line, keeping what it transferred.
    void cancela() { m_cancelada = true; }

    // Reads the file and writes its 103-character lines into RAD (insert, or update of the rows
    // with the same NIBDEV), each with its own FicheirosRAD row; tells the user of every other
    // line, of a line of another creditor (which stops the run) and of any fault. Everything runs
    // in one transaction on bd (open), committed at the end, before a stop at another creditor's
    // line and before a cancel; a database failure takes back everything not yet committed.
    FimTransferencia TransfereDados(db::clsBaseDados& bd);

    const ContadoresRad& contadores() const { return m_contadores; }
    // Why the run ended in FicheiroInvalido or FalhaBaseDados (already told to the user).
    const QString& motivo() const { return m_motivo; }
    const QString& caminho() const { return m_caminho; }

private:
    FimTransferencia falha_ficheiro(const QString& motivo);

    QString m_caminho;
    db::EmpresaActiva m_empresa;
    std::function<void(const ContadoresRad&)> m_progresso;
    int m_intervalo_ms = 40;
    bool m_cancelada = false;
    ContadoresRad m_contadores;
    QString m_motivo;
};

} // namespace quorvel::sdd
