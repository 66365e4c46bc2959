#pragma once

#include "orders/DescricaoOrdem.h"
#include "orders/ImpressaoPS2.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::orders {

// Supplier payment and salary orders: the lines the order screens (and the command line)
// compose, the checks of their panels, the loading of every supplier or employee, the
// write-back of a line into the master table and the writing of the PS2 file.

// The list has 9 999 rows, the first holding the headings.
inline constexpr int max_linhas_ordem = 9998;

// The lines of one order, deleted ones included (they keep their rows and numbers).
class ListaOrdem {
public:
    const std::vector<LinhaOrdem>& linhas() const { return m_linhas; }
    const LinhaOrdem& linha(int i) const { return m_linhas[static_cast<size_t>(i)]; }
    int tamanho() const { return static_cast<int>(m_linhas.size()); }
    // Lines not deleted.
    int vivas() const { return m_vivas; }
    bool cheia() const { return tamanho() >= max_linhas_ordem; }

    // Appends after the last row in use (deleted ones included) with that row's number.
    // Returns the new row's index, or -1 when the list is full.
    int insere(LinhaOrdem l);
    // Rewrites row i with l's values, keeping its number. False for a row out of range or
    // deleted.
    bool altera(int i, LinhaOrdem l);
    enum class Eliminacao { Eliminada, JaEliminada, SemLinha };
    // Marks row i deleted: code "***", the other columns emptied.
    Eliminacao elimina(int i);
    void limpa();

    // Sum of the live lines' amounts, in cents (a negative or unreadable amount counts 0; the
    // sum stops at the largest qint64 instead of wrapping).
    qint64 total_centimos() const;
    // Index of the first live line whose amount is not above zero; -1 when none.
    int primeira_sem_montante() const;

private:
    std::vector<LinhaOrdem> m_linhas;
    int m_vivas = 0;
};

// The line number of row index i ("001" for 0); more digits from 1 000 on.
QString numero_linha(int i);

// An amount field's text after it is left: "," read as ".", blanks removed, two decimals
// with ","; the text unchanged when it is not an amount.
QString normaliza_importancia(const QString& texto);

// "EUR" from 2002 on (by today's date), else "PTE".
QString moeda_corrente();

// The field a refused check sends the focus to.
enum class FocoOrdem { Nenhum, Codigo, Banco, Conta, Importancia, Codope, Nome, Data };

struct VerificacaoOrdem {
    bool ok = true;
    QString mensagem; // "" when ok, or when the message was already shown (processing date)
    FocoOrdem foco = FocoOrdem::Nenhum;
};

// The line panel's "&Ok" checks in their order: a code, what each field admits
// (verifica_campos), the NIB (bank in rows 1 to 499 of
// the bank table, check digits as typed), the references through replace_por (apostrophes
// kept) and the amount present, not negative and within the file's 13 digits. Normalises l as the panel writes it back
// (code and references trimmed, bank, branch, account and check digits padded, the amount with two decimals).
VerificacaoOrdem verifica_linha(const DescricaoOrdem& d, LinhaOrdem& l);

// What the ordering-account panel holds.
struct CabecalhoOrdem {
    QString codope; // 2 digits
    QString banco;
    QString balcao;
    QString conta;
    QString chdgt;
    QString nome; // ordering party, at most 20 characters
    QString data; // processing date "aaaa-mm-dd"
    QString moeda = QStringLiteral("EUR");
    // The company's creditor identification ("" when none): with one, a collection's detail
    // records carry the normalised reference.
    QString id_cred;
};

// The ordering-account panel's "&Ok" checks in their order, by the kind's RegraOrdenante; normalises c (bank, branch and account padded, the name through replace_por).
// The processing date goes through app::validadata, which shows its own messages and may
// ask about a weekend, so this needs the user interface; its refusal has no mensagem.
VerificacaoOrdem verifica_ordenante(const DescricaoOrdem& d, CabecalhoOrdem& c);

// The routines below that read or write the master tables take the company (its CodigoEmpr)
// the screen or the command was opened for.

// Outcome of loading every supplier or employee of a company.
struct Carregamento {
    int resultado = 1;   // 1, -9 (none), 0 (more than the list holds, or a failure)
    int excedidos = 0;   // rows beyond the list's capacity, not listed
    bool falhou = false; // the query failed (already shown and logged)
};
// PROCESSA_FORNECEDORES / PROCESSA_SALARIOS: appends one line per row of the company (as the
// database returns them) to an empty list, the references through replace_por (apostrophes
// kept) as the line panel leaves typed ones. admite, when given, sees each line first and may
// change it or leave it out (false).
Carregamento carrega_terceiros(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa, ListaOrdem& lista,
                               const std::function<bool(LinhaOrdem&)>& admite = {});

// A line read from the master table into the line panel; false when the code has no row
// (l untouched) or the read failed (logged and shown).
bool le_terceiro(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa, const QString& codigo,
                 LinhaOrdem& l);

// Writing a confirmed line back into the master table.
enum class PerguntaDevolucao { Nenhuma, Novo, Alterar };
// Which question to ask for a line confirmed by operacao ("INSERIR" / "ALTERAR"), lido
// being the code last read into the panel (fornecedor_lido).
PerguntaDevolucao pergunta_devolucao(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa,
                                     const LinhaOrdem& l, const QString& operacao, const QString& lido);
// Applies the answer Yes: a new row with the line's columns only (Novo), the line's values
// on its row, or, after a change of code, the row moved to the line's code (the other
// columns of the old row kept) and the old row removed once the new one is in. A statement
// that fails is logged ("Erro ao inserir o registo! <...>"); false then.
bool devolve_linha(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa, const LinhaOrdem& l,
                   PerguntaDevolucao p, const QString& lido);

// Why the order cannot be written as it stands, before the ordering account is asked for
// (a total of zero); "" when it can. The text holds app::quebra between its sentences. A
// total too large for the trailer is refused by the writer.
QString verifica_total(const ListaOrdem& lista);

// Outcome of writing an order file.
struct GravacaoOrdem {
    int resultado = 0;  // 1 written, 0 not
    QString mensagem;   // why not, in the user's words
    bool ambiente = false; // not written because of the folder or the disk, not the order
    QString destino;    // full name of the file written
    QString copia;      // full name of the copy in the recommended folder, "" when none
    qint64 detalhes = 0;
    qint64 total_centimos = 0;
};

// The first live line whose amount does not fit its 13-digit field (lines loaded from the
// tables never went through the line panel), as "linha NNN: <message>"; "" when none.
QString linha_fora_do_limite(const ListaOrdem& lista);

// The records of an order file, in the order they are written (CR LF after each).
QByteArray registos_ordem(const DescricaoOrdem& d, const CabecalhoOrdem& c, const ListaOrdem& lista,
                          qint64* detalhes = nullptr, qint64* total = nullptr);

// grava_ordpag_ps2 / grava_ordsal_ps2: writes the order into pasta under the first free
// name of the day, and a copy into the kind's recommended folder when pasta is another
// one. Nothing is written without a live line ("Ficheiro sem registos de movimento"), with
// a line whose amount does not fit or with a total above 99 999 999 999,99; the file and its copy appear whole or not at all.
GravacaoOrdem grava_ordem_ps2(const DescricaoOrdem& d, const CabecalhoOrdem& c, const ListaOrdem& lista,
                              const QString& pasta);

// What the covering letter and the listing print for a file just written.
DadosImpressao dados_impressao(const CabecalhoOrdem& c, const GravacaoOrdem& g);

} // namespace quorvel::orders
