#pragma once

#include "orders/NomesFicheiro.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::parties {
struct Tabela;
}

namespace quorvel::orders {

// The order kinds (supplier payments, salaries, collections) differ only in what their
// description below says. The screens, the command line and the writer read it; none of
// them asks which kind it has in hand.

// The code of a deleted line.
inline const QString marca_eliminada = QStringLiteral("***");

// One order line as the screen's list shows it.
struct LinhaOrdem {
    QString numero;      // "001", "002", ... (the row's number, kept after a deletion)
    QString codigo;      // supplier or employee code, trimmed; "***" once deleted
    QString nome;        // employee name (salaries only; never written to the file)
    QString referencia1; // at most 20 characters
    QString referencia2; // at most 15 characters
    // Collections: the SDD form of referencia1 under the company's creditor identification
    // (11 digits, or "" when the company has none).
    QString referencia_normalizada;
    QString importancia; // the amount as the panel shows it, two decimals with "," ("12,50")
    QString banco;       // 4 digits
    QString balcao;      // 4
    QString conta;       // 11
    QString chdgt;       // 2

    bool eliminada() const { return codigo == marca_eliminada; }
    // The amount in cents; -1 when the text is no amount.
    qint64 centimos() const;
};

// One field of a line: the line panel's field, the list's column and the lines file's column.
struct CampoLinha {
    QString nome;                // the lines file's column ("codigo", "referencia1", ...)
    QString LinhaOrdem::*campo;  // where the line keeps it
    QString cabecalho;           // the list's heading
    QString legenda;             // the field's name in a refusal ("Referência 1: no máximo ...")
    int limite;                  // characters the line panel takes
    int largura;                 // characters the list's column is made wide for
    bool digitos;                // digits only
    bool obrigatorio;            // a lines file must have the column
    bool calculado = false;      // computed from other fields, never read from a lines file
};

// Which checks the ordering-account panel makes: the payment set (operation code, the whole
// NIB, the name), the salary set (bank, account and name present, the code fixed) or the
// collection set (code, bank, branch, account and name present; the check digits the header
// carries are computed, so the typed ones are not checked).
enum class RegraOrdenante { Pagamento, Salario, Cobranca };

// Where the focus goes after a code was looked up with Enter.
enum class FocoAposCodigo { Banco, ImportanciaSeEncontrado };

struct DescricaoOrdem {
    TipoOrdem tipo;
    QString nome_comando;              // the kind's word on the command line ("fornecedores")
    const parties::Tabela* tabela;     // the master table lines are loaded from and written back to
    std::vector<CampoLinha> campos;    // the line's fields in the list's column order
    bool nome_na_linha;                // the line carries the party's name (never written to the file)
    int largura_nome_carregado;        // a name loaded from the table is cut to this
    QString codope_fixo;               // the kind's only operation code; "" when one is chosen
    int codope_abaixo_de;              // a chosen code is a number below this...
    int codope_linhas;                 // ...among the first rows of the table offered
    RegraOrdenante regra_ordenante;
    bool limpa_referencias_sem_registo; // Enter on an unknown code in an insertion empties the references
    FocoAposCodigo foco_apos_codigo;
    QString msg_sem_codigo;            // "Preencha o código do fornecedor."
    QString msg_limite;                // "Excedeu o limite de fornecedores."
    QString rotina_processa;           // names in the failure lines of the log
    QString rotina_grava;
    QString rotina_devolve;
    QString pergunta_novo;             // the write-back questions
    QString pergunta_alterar;
    QString titulo_pergunta;           // "Gravar Fornecedor"
    int codope_acima_de = -1;          // a chosen code is also a number above this
    // Direct debits (collections): for a company with a creditor identification the internal
    // reference takes at most 11 digits, the line carries its normalised form (which the
    // detail record carries as reference 1), no two lines share a reference and every line is
    // checked against the received authorisations (sdd::verifica_adc).
    bool debito_directo = false;

    // The field of the given lines-file column; null when the kind has none.
    const CampoLinha* campo(const QString& nome) const;
    // The list's headings after the line number.
    QStringList cabecalhos() const;
};

const DescricaoOrdem& ordem_fornecedores();
const DescricaoOrdem& ordem_salarios();
const DescricaoOrdem& ordem_cobrancas();
// Every kind, for whoever picks one by its word.
std::vector<const DescricaoOrdem*> tipos_ordem();

// The rows of the operation-code table the ordering-account panel offers: with a fixed code
// none, otherwise those whose code is a number above codope_acima_de and below
// codope_abaixo_de.
QStringList codigos_operacao(const DescricaoOrdem& d);
// Whether codope (two digits) may head the kind's file: the fixed code, or one of the rows
// above within the first codope_linhas (the selection list shows no later row).
bool codope_permitido(const DescricaoOrdem& d, const QString& codope);

// The refusal of a value that could not have been typed into its field (too long, a letter
// in a digits-only field); "" when every field of l could.
QString verifica_campos(const DescricaoOrdem& d, const LinhaOrdem& l);

} // namespace quorvel::orders
