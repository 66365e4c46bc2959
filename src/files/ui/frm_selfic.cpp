#include "files/ui/frm_selfic.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "files/Reconhecimento.h"

namespace quorvel::files {

bool frm_selfic() {
    auto& e = app::estado();
    e.ficheiro_corrente.clear();
    e.nome_ficheiro_corrente.clear();
    QString pasta = e.path_aplicacao + QStringLiteral("/TRANSFER");
    if (e.operacao_corrente == QStringLiteral("MS"))
        pasta += QStringLiteral("/SALARIOS");
    else if (e.operacao_corrente == QStringLiteral("MP"))
        pasta += QStringLiteral("/FORNECED");
    else if (e.operacao_corrente == QStringLiteral("MC"))
        pasta += QStringLiteral("/COBRANCA");
    const QString escolhido = app::interface_utilizador().escolhe_ficheiro(
        QStringLiteral("Manutenção de Ficheiros"), pasta, filtro_ficheiros_banco());
    if (escolhido.isEmpty())
        return false;
    define_ficheiro_corrente(escolhido);
    switch (pesquisa_ref()) {
    case formato_reconhecido:
        return true;
    case ficheiro_curto:
        app::mostra_mensagem(0, QStringLiteral("O ficheiro não têm o tamanho mínimo"), 1);
        return false;
    default:
        app::mostra_mensagem(0, QStringLiteral("Não é conhecido o formato do ficheiro"), 1);
        return false;
    }
}

} // namespace quorvel::files
