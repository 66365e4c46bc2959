/*
 * Each message is written to standard error and answered from m_sim: Ok-only boxes always get Ok,
 * and other boxes get Ok or Sim when m_sim is set, Cancelar or Nao otherwise.
 */
#include "cli/CliInterface.h"

#include "cli/Saida.h"

namespace quorvel::cli {

app::Resposta CliInterface::mostra(const app::Mensagem& m) {
    escreve(stderr, m.texto + u'\n');
    if (m.botoes == app::Botoes::Ok)
        return app::Resposta::Ok;
    if (m.botoes == app::Botoes::OkCancelar)
        return m_sim ? app::Resposta::Ok : app::Resposta::Cancelar;
    return m_sim ? app::Resposta::Sim : app::Resposta::Nao;
}

} // namespace quorvel::cli
