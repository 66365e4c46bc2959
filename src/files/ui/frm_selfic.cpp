/*
 * Lets the user pick a bank file from the TRANSFER subfolder for the given kind, and accepts it
 * only when pesquisa_ref recognises its format.
 */
#include "files/ui/frm_selfic.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "files/Reconhecimento.h"

namespace quorvel::files {

QString frm_selfic(FicheiroManutencao tipo) {
    // Cleared first so a cancelled choice leaves no file in hand; the chosen file is then set
    // before pesquisa_ref is called.
    define_ficheiro_corrente(QString());
    QString pasta = app::estado().path_aplicacao + QStringLiteral("/TRANSFER");
    switch (tipo) {
    case FicheiroManutencao::Salarios:
        pasta += QStringLiteral("/SALARIOS");
        break;
    case FicheiroManutencao::Pagamentos:
        pasta += QStringLiteral("/FORNECED");
        break;
    case FicheiroManutencao::Cobrancas:
        pasta += QStringLiteral("/COBRANCA");
        break;
    }
    const QString escolhido = app::interface_utilizador().escolhe_ficheiro(
        QStringLiteral("Manutenção de Ficheiros"), pasta, filtro_ficheiros_banco());
    if (escolhido.isEmpty())
        return {};
    define_ficheiro_corrente(escolhido);
    // A short file and any other unrecognised result each get their own message and an empty
    // return; the rejected file stays the current one.
    switch (pesquisa_ref()) {
    case formato_reconhecido:
        return escolhido;
    case ficheiro_curto:
        app::mostra_mensagem(0, QStringLiteral("O ficheiro não têm o tamanho mínimo"), 1);
        return {};
    default:
        app::mostra_mensagem(0, QStringLiteral("Não é conhecido o formato do ficheiro"), 1);
        return {};
    }
}

} // namespace quorvel::files
