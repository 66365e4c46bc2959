#include "parties/ui/frm_manpes.h"

#include "app/CodigosEcra.h"
#include "app/Mensagens.h"

namespace quorvel::parties {

namespace {

DescricaoEcra descricao() {
    using R = Registo;
    const auto texto = TipoCampo::Texto;
    const auto digitos = TipoCampo::Digitos;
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
            {&R::codigo, QStringLiteral("codigo"), QStringLiteral("Código"), 9, texto, &R::nome},
            {&R::nome, QStringLiteral("nome"), QStringLiteral("Nome"), 50, texto, &R::morada, true},
            {&R::morada, QStringLiteral("morada"), QStringLiteral("Morada"), 50, texto, &R::cpostal, true},
            {&R::cpostal, QStringLiteral("cpostal"), QStringLiteral("Código Postal"), 4, digitos},
            {&R::cpostal2, QStringLiteral("cpostal2"), QStringLiteral("-"), 3, digitos},
            {&R::localidade, QStringLiteral("localidade"), QString(), 35, texto, &R::data_admissao, true},
            {&R::data_admissao, QStringLiteral("data_admissao"), QStringLiteral("Data de Admissão"), 35,
             TipoCampo::Data, &R::funcao, false, QStringLiteral("(yyyy-mm-dd)")},
            {&R::funcao, QStringLiteral("funcao"), QStringLiteral("Função"), 20, texto, &R::importancia},
            {&R::importancia, QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 13,
             TipoCampo::Montante, &R::banco},
            {&R::banco, QStringLiteral("banco"), QStringLiteral("Banco"), 4, digitos},
            {&R::balcao, QStringLiteral("balcao"), QStringLiteral("Balcão"), 4, digitos},
            {&R::conta, QStringLiteral("conta"), QStringLiteral("Conta"), 11, digitos},
            {&R::chdgt, QStringLiteral("ckdg"), QStringLiteral("Ck.Dgt"), 2, digitos},
            {&R::referencia1, QStringLiteral("referencia1"), QStringLiteral("Referência 1"), 20, texto,
             &R::referencia2},
            {&R::referencia2, QStringLiteral("referencia2"), QStringLiteral("Referência 2"), 15, texto,
             &R::banco},
        }};
}

} // namespace

frm_manpes::frm_manpes(QWidget* parent) : EcraTerceiros(descricao(), parent) {}

frm_manpes* abre_frm_manpes() {
    app::cursor_ocupado();
    auto* ecra = new frm_manpes;
    if (!ecra->aberto()) {
        // The database could not be opened: the user was told, and there is nothing to show.
        delete ecra;
        app::cursor_normal();
        return nullptr;
    }
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    ecra->show();
    ecra->raise();
    app::cursor_normal();
    return ecra;
}

} // namespace quorvel::parties
