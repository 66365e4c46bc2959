#include "cli/CliInterface.h"

#include <cstdio>
#include <cstdlib>

namespace quorvel::cli {

void escreve(FILE* f, const QString& texto) {
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), f);
}

app::Resposta CliInterface::mostra(const app::Mensagem& m) {
    escreve(stderr, m.texto + u'\n');
    if (m.botoes == app::Botoes::Ok)
        return app::Resposta::Ok;
    if (m.botoes == app::Botoes::OkCancelar)
        return m_sim ? app::Resposta::Ok : app::Resposta::Cancelar;
    return m_sim ? app::Resposta::Sim : app::Resposta::Nao;
}

void CliInterface::termina_programa(int codigo) {
    std::fflush(stdout);
    std::exit(codigo);
}

} // namespace quorvel::cli
