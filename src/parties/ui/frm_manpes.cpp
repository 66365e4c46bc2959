/*
 * Defines the staff maintenance screen as an EcraTerceiros over tabela_pessoal(), keyed "manpes",
 * with its own titles and field list. abre_frm_manpes creates it behind a busy cursor, deletes it
 * again when aberto() is false, and otherwise shows and raises it as a self-deleting window.
 */
#include "parties/ui/frm_manpes.h"

#include "app/CodigosEcra.h"
#include "app/Mensagens.h"

namespace quorvel::parties {

namespace {

// Differs from the supplier description in its two flags and its fields. The Registo member
// importancia is stored under the column "vencimento" and labelled as the salary, and
// data_admissao carries an extra "(yyyy-mm-dd)" text after its flag.
DescricaoEcra descricao() {
    using R = Registo;
    return {
        &tabela_pessoal(),
        QStringLiteral("manpes"),
        app::codigo_ecra::pessoal,
        QStringLiteral("Manutenção de Pessoal"),
        QStringLiteral("Inserção de Pessoal"),
        QStringLiteral("Alteração de Registo"),
        QStringLiteral("Inserção de Registo"),
        false,
        true,
        {
            {&R::codigo, QStringLiteral("codigo"), QStringLiteral("Código"), &R::nome},
            {&R::nome, QStringLiteral("nome"), QStringLiteral("Nome"), &R::morada, true},
            {&R::morada, QStringLiteral("morada"), QStringLiteral("Morada"), &R::cpostal, true},
            {&R::cpostal, QStringLiteral("cpostal"), QStringLiteral("Código Postal")},
            {&R::cpostal2, QStringLiteral("cpostal2"), QStringLiteral("-")},
            {&R::localidade, QStringLiteral("localidade"), QString(), &R::data_admissao, true},
            {&R::data_admissao, QStringLiteral("data_admissao"), QStringLiteral("Data de Admissão"), &R::funcao, false, QStringLiteral("(yyyy-mm-dd)")},
            {&R::funcao, QStringLiteral("funcao"), QStringLiteral("Função"), &R::importancia},
            {&R::importancia, QStringLiteral("vencimento"), QStringLiteral("Vencimento"), &R::banco},
            {&R::banco, QStringLiteral("banco"), QStringLiteral("Banco")},
            {&R::balcao, QStringLiteral("balcao"), QStringLiteral("Balcão")},
            {&R::conta, QStringLiteral("conta"), QStringLiteral("Conta")},
            {&R::chdgt, QStringLiteral("ckdg"), QStringLiteral("Ck.Dgt")},
            {&R::referencia1, QStringLiteral("referencia1"), QStringLiteral("Referência 1"),
             &R::referencia2},
            {&R::referencia2, QStringLiteral("referencia2"), QStringLiteral("Referência 2"),
             &R::banco},
        }};
}

} // namespace

frm_manpes::frm_manpes(QWidget* parent) : EcraTerceiros(descricao(), parent) {}

frm_manpes* abre_frm_manpes() {
    // Construction decides aberto(), so the busy cursor is set before it and reset on either way
    // out.
    app::cursor_ocupado();
    auto* ecra = new frm_manpes;
    if (!ecra->aberto()) {
        // The database could not be opened: the user was told, and there is nothing to show.
        delete ecra;
        app::cursor_normal();
        return nullptr;
    }
    // Qt frees the window on close; a pointer kept by the caller becomes invalid then.
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    ecra->show();
    ecra->raise();
    app::cursor_normal();
    return ecra;
}

} // namespace quorvel::parties
