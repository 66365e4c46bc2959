#pragma once

#include "files/EdicaoPS2.h"
#include "orders/NomesFicheiro.h"
#include "sdd/VerificaAdc.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::orders {

// What the file editor adds to an editing run: the record panel's checks, the direct-debit
// check of collection records, the header changes' checks and the saving of a new file.

// The record panel's values as typed.
struct RegistoEditor {
    QString banco, balcao, conta, ckdg;
    QString importancia; // "12,50"
    QString referencia1, referencia2;
    QString referencia_normalizada; // collections of a company with a creditor identification
};

enum class FocoEditor { Nenhum, Banco, Balcao, Conta, Importancia, Referencia1 };

struct VerificacaoEditor {
    bool ok = true;
    QString mensagem;
    FocoEditor foco = FocoEditor::Nenhum;
    // The references were refused as taken: the panel empties reference 1 and the normalised one.
    bool limpa_referencias = false;
};

// Largest amount of one record the panel takes, in cents (99 999 999,99).
inline constexpr qint64 importancia_maxima_editor = 9999999999LL;

// The record panel's "&Ok" checks in their order (amount limit, repeated reference in
// collection files, bank, branch outside the group, account, NIB, references through
// replace_por, amount valid); r is normalised as the panel writes it back. linha is the row
// being altered (-1 for an insertion), for the repeated-reference check.
VerificacaoEditor verifica_registo_editor(const files::EdicaoPS2& e, RegistoEditor& r, TipoOrdem tipo,
                                          const QString& id_cred, qint64 linha);

// The detail record of a checked panel.
files::DetalhePS2 detalhe_do_registo(const RegistoEditor& r, TipoOrdem tipo, const QString& id_cred);

// The direct-debit check of a collection record of a company with a creditor identification
// (no question without one): the RAD table is read for the record's NIB and verifica_adc
// asks its questions. linha is the row altered (-1 for an insertion). False when refused.
bool verifica_debito_editor(db::clsBaseDados& bd, const RegistoEditor& r, const QString& id_cred,
                            const QDate& processamento, qint64 linha, sdd::PerguntasAdc& perguntas);

// The operation codes "?" offers: below 13 for supplier files, above 50 for the others.
QStringList codigos_editor(TipoOrdem tipo);
// Whether a typed code may head the file (in the table and in the kind's range).
bool codope_editor_valido(TipoOrdem tipo, const QString& codope);

// The "&Nova Data" checks of a typed processing date against today; the refusal, or "" when
// the date is taken.
QString verifica_nova_data(const QString& texto, const QDate& hoje);

// The "&Alterar Conta" checks of a dotted account bbbb.bbbb.aaaaaaaaaaa.cc; the refusal, or
// "" with the bank, branch and account of the text.
struct ContaEditor {
    QString mensagem;
    QString banco, balcao, conta;
};
ContaEditor verifica_nova_conta(const QString& texto);

// Outcome of saving an editing run.
struct GravacaoEditor {
    int resultado = 0; // 1 saved, 0 nothing to save, 9 failure
    QString mensagem;  // why not
    QString destino;   // the new file
    QString copia;     // its copy in the kind's standard folder, "" when none
};

// The new file's name in pasta: incContadorFich of nome, or, when that name is taken, today
// as yymmdd and the next free 2-digit sequence after the taken name's.
QString nome_novo_ficheiro(const QString& pasta, const QString& nome);

// GRAVA_PS2: builds the new file from the working copy (PS2.DAT of the working folder),
// checks it with the PS2 validator and writes it whole into pasta under a new name (and
// into the kind's standard folder when pasta is another). The opened file is never
// written. The editing run then follows the new file.
GravacaoEditor GRAVA_PS2(files::EdicaoPS2& e, const QString& pasta);

} // namespace quorvel::orders
