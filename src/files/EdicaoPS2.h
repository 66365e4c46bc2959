#pragma once

#include "files/CopiaEdicao.h"
#include "files/RegistoPS2.h"

#include <QByteArray>
#include <QString>

namespace quorvel::files {

// Results of opening and loading a file for editing.
inline constexpr int edicao_carregada = 1;
inline constexpr int edicao_recusada = 0; // the file cannot be edited (told why)
inline constexpr int edicao_falhou = 9;   // the working copy could not be made or read

// Outcome of one change of a detail.
enum class ResultadoEdicao {
    Feito,
    SemLinha,           // no row marked
    JaEliminado,        // deleting a deleted row
    NumeroZero,         // record number 0
    ImportanciaGrande,  // the total would not fit the trailer
    RegistoFinalErrado, // the last record read back is not a trailer
    ErroLeitura,        // the record cannot be read back
    ErroEscrita         // the working copy refused the write (nothing changed)
};

// The user's words for a change that did not go through ("" for Feito); alteracao chooses
// the texts of an alteration or of a deletion where they differ.
QString texto_resultado(ResultadoEdicao r, bool alteracao);

// The 80 characters of a deleted detail: "***" and 77 blanks.
QByteArray registo_eliminado_ps2();
bool eliminado_ps2(QByteArrayView registo);

// One editing run of a PS2 file: its own working copy in the working folder, the header and
// trailer values as loaded and changed, and the changes of details (each written into the
// copy at once, trailer included). The file that was opened is never written.
class EdicaoPS2 final {
public:
    explicit EdicaoPS2(const QString& pasta_trabalho);

    // Copies ficheiro into a new working copy and loads it (EDITA_PS2). Tells the user why a
    // file cannot be edited (operation code 493, wrong length, no header or trailer); 1, 0
    // or 9 as above.
    int abre(const QString& ficheiro);
    // Reads the header and the trailer of the working copy and adds up the details' amounts
    // (a trailer total other than that sum gives way to the sum). 1, 0 or 9.
    int EDITA_PS2();
    // Ends the run: the working copy is removed.
    void fecha() { m_copia.fecha(); }

    // The details are rows 0 .. linhas() - 1: row r is record r + 2, numbered r + 1.
    qint64 linhas() const { return qMax<qint64>(0, m_copia.registos() - 2); }
    QByteArray registo_linha(qint64 linha) const { return m_copia.le(linha + 2); }
    // Row of the given detail number (1-based), -1 when there is none.
    qint64 linha_do_numero(qint64 numero) const;
    // The first row other than excepto whose reference 1 (trimmed) is referencia; -1 when none.
    qint64 procura_referencia(const QString& referencia, qint64 excepto) const;

    // INSERE_PS2: the detail (its operation code becomes the header's) goes where the
    // trailer was and the trailer, count + 1 and the new total, follows it.
    ResultadoEdicao INSERE_PS2(DetalhePS2 d);
    // Altera_PS2: rewrites row linha with d, keeping the record's status field SC (which the
    // trailer then carries too); a deleted row comes back and counts again.
    ResultadoEdicao Altera_PS2(qint64 linha, DetalhePS2 d);
    // ELIMINA_PS2: overwrites row linha with "***" and blanks; count and total drop.
    ResultadoEdicao ELIMINA_PS2(qint64 linha);

    // The header as loaded (name trimmed, date YYYYMMDD) and as it will be saved.
    const CabecalhoPS2& cabecalho() const { return m_cabecalho; }
    QString codope() const { return m_codope; }
    void define_codope(const QString& codope) { m_codope = codope; }
    QString nome() const { return m_nome; }
    void define_nome(const QString& nome) { m_nome = nome.trimmed(); }
    // New processing date (YYYYMMDD) and ordering account, applied when saving; "" for none.
    QString nova_data() const { return m_nova_data; }
    void define_nova_data(const QString& data) { m_nova_data = data; }
    bool nova_conta() const { return !m_nova_banco.isEmpty(); }
    void define_nova_conta(const QString& banco, const QString& balcao, const QString& conta);
    // The account that will be saved: bank, branch, account.
    QString banco() const { return nova_conta() ? m_nova_banco : m_cabecalho.banco; }
    QString balcao() const { return nova_conta() ? m_nova_balcao : m_cabecalho.balcao; }
    QString conta() const { return nova_conta() ? m_nova_conta : m_cabecalho.conta; }
    // The date that will be saved (YYYYMMDD).
    QString data() const { return m_nova_data.isEmpty() ? m_cabecalho.data : m_nova_data; }

    qint64 quantidade() const { return m_quantidade; }
    qint64 total() const { return m_total; }
    // The trailer's total as read, before the sum replaced it.
    qint64 total_lido() const { return m_total_lido; }

    // The records of the new file: header (new date and account when given, check digits
    // computed, name followed by the "0" filler), the live details with the header's
    // operation code, and the trailer. detalhes and total count what was written; excedido
    // is set (and nothing returned) when the total does not fit the trailer.
    QByteArray registos_novo_ficheiro(qint64* detalhes, qint64* total, bool* excedido) const;

    QString ficheiro() const { return m_ficheiro; }
    const CopiaEdicao& copia() const { return m_copia; }

private:
    bool escreve_total(const QByteArray& sc);
    ResultadoEdicao confirma_total();

    CopiaEdicao m_copia;
    QString m_ficheiro;
    CabecalhoPS2 m_cabecalho;
    QString m_codope;
    QString m_nome;
    QString m_nova_data;
    QString m_nova_banco, m_nova_balcao, m_nova_conta;
    qint64 m_quantidade = 0;
    qint64 m_total = 0;
    qint64 m_total_lido = 0;
};

} // namespace quorvel::files
