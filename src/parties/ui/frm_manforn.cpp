/*
 * Defines the supplier maintenance screen by handing EcraTerceiros a description built over
 * tabela_fornecedores(), with the screen key "manforn", its screen code, window titles and one
 * entry per Registo field. abre_frm_manforn builds the screen under a busy cursor, throws it away
 * when aberto() reports failure, and otherwise shows it as a window that deletes itself when
 * closed.
 */
#include "parties/ui/frm_manforn.h"

#include "app/CodigosEcra.h"
#include "app/Mensagens.h"

namespace quorvel::parties {

namespace {

// Returns a fresh description by value on each call. Each field entry pairs a Registo member with
// its column name and label; some also name another Registo member and a flag, whose use lies in
// EcraTerceiros. The member chdgt is kept under the column name "ckdg".
DescricaoEcra descricao() {
    using R = Registo;
    return {
        &tabela_fornecedores(),
        QStringLiteral("manforn"),
        app::codigo_ecra::fornecedores,
        QStringLiteral("Manutenção de Fornecedores"),
        QStringLiteral("Inserção de Fornecedores"),
        QStringLiteral("Alteração de Fornecedores"),
        QStringLiteral("Inserção de Fornecedores"),
        true,
        false,
        {
            {&R::codigo, QStringLiteral("codigo"), QStringLiteral("Código"), &R::nome},
            {&R::nome, QStringLiteral("nome"), QStringLiteral("Nome"), &R::morada, true},
            {&R::morada, QStringLiteral("morada"), QStringLiteral("Morada"), &R::cpostal, true},
            {&R::cpostal, QStringLiteral("cpostal"), QStringLiteral("Código Postal")},
            {&R::cpostal2, QStringLiteral("cpostal2"), QStringLiteral("-")},
            {&R::localidade, QStringLiteral("localidade"), QString(), &R::pais, true},
            {&R::pais, QStringLiteral("pais"), QStringLiteral("País"), &R::act_economica, true},
            {&R::act_economica, QStringLiteral("act_economica"), QStringLiteral("Act. Económica"),
             &R::referencia1},
            {&R::referencia1, QStringLiteral("referencia1"), QStringLiteral("Referência 1"),
             &R::referencia2},
            {&R::referencia2, QStringLiteral("referencia2"), QStringLiteral("Referência 2"),
             &R::importancia},
            {&R::importancia, QStringLiteral("importancia"), QStringLiteral("Importância")},
            {&R::banco, QStringLiteral("banco"), QStringLiteral("Banco")},
            {&R::balcao, QStringLiteral("balcao"), QStringLiteral("Balcão")},
            {&R::conta, QStringLiteral("conta"), QStringLiteral("Conta")},
            {&R::chdgt, QStringLiteral("ckdg"), QStringLiteral("Ck.Dgt")},
        }};
}

} // namespace

frm_manforn::frm_manforn(QWidget* parent) : EcraTerceiros(descricao(), parent) {}

frm_manforn* abre_frm_manforn() {
    // The busy cursor covers construction, which settles aberto(); both return paths below restore
    // the normal cursor.
    app::cursor_ocupado();
    auto* ecra = new frm_manforn;
    if (!ecra->aberto()) {
        // The database could not be opened: the user was told, and there is nothing to show.
        delete ecra;
        app::cursor_normal();
        return nullptr;
    }
    // From here Qt deletes the window when it closes, so callers must not keep the returned
    // pointer past that.
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    ecra->show();
    ecra->raise();
    app::cursor_normal();
    return ecra;
}

} // namespace quorvel::parties
